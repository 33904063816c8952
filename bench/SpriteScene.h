#pragma once
// The scene of the sprite comparison (scripts/sprite_scene_compare.sh) apart from how it is
// drawn: the picture, where the sprites start and how they move. The engine's benchmark
// (sprite_scene_bench.cpp) and the SFML yardstick (sfml/sfml_sprite_scene.cpp) both take it
// from here, so both draw the same frames. No library but the standard one.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace spritescene {

constexpr int kWidth = 960, kHeight = 640;  // the frame, in pixels

/// side x side RGBA pixels, top row first: an opaque orange disc of radius side/2 - 1, transparent outside it.
inline std::vector<uint8_t> discPixels(int side) {
    std::vector<uint8_t> rgba(size_t(side * side) * 4);
    const int r = side / 2 - 1;
    const uint8_t orange[4] = {255, 128, 0, 255}, clear[4] = {0, 0, 0, 0};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool inside = (x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) <= r * r;
            std::memcpy(&rgba[size_t(y * side + x) * 4], inside ? orange : clear, 4);
        }
    return rgba;
}

/// Where count sprites are (pixels), how fast they move (pixels a second) and how far they
/// have turned (degrees). They start at places and with velocities drawn by rand() seeded with 1.
struct Motion {
    std::vector<float> x, y, vx, vy, rotation;

    explicit Motion(int count) : x(size_t(count)), y(size_t(count)), vx(size_t(count)), vy(size_t(count)),
                                 rotation(size_t(count)) {
        std::srand(1);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = float(std::rand() % kWidth);
            y[i] = float(std::rand() % kHeight);
            vx[i] = float(std::rand() % 200 - 100);
            vy[i] = float(std::rand() % 200 - 100);
        }
    }

    /// One frame at 60 a second: every sprite moves, bounces off the frame's edges and turns one degree.
    void step() {
        const float dt = 1.f / 60;
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] += vx[i] * dt;
            y[i] += vy[i] * dt;
            if (x[i] < 0 || x[i] > kWidth) vx[i] = -vx[i];
            if (y[i] < 0 || y[i] > kHeight) vy[i] = -vy[i];
            rotation[i] = std::fmod(rotation[i] + 1.f, 360.f);
        }
    }
};

}  // namespace spritescene
