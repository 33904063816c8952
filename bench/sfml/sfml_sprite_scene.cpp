// The SFML side of the sprite comparison (scripts/sprite_scene_compare.sh): the scene of
// bench/SpriteScene.h drawn with SFML 2.5 the way bench/sprite_scene_bench.cpp draws it with the
// engine: into an offscreen 960 x 640 RGBA target, premultiplied blending, each frame stepped,
// cleared, drawn and finished (glFinish). Two ways to draw it: one draw call per sf::Sprite, and
// one sf::VertexArray of every sprite's quad.
//
//   sfml_sprite_scene COUNT FRAMES sprites|array SIDE nearest|linear
//
// prints "sfml <drawing> side=S n=N frames=F median_ms=... mean_ms=..." (ms a frame). A
// yardstick only: built by the comparison script (CMakeLists.txt here), never by the product.
#include "bench/SpriteScene.h"

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

struct Options {
    int count = 10000;
    int frames = 100;
    bool array = false;  // one vertex array instead of one draw per sprite
    int side = 64;
    bool linear = false;
};

bool readOptions(int argc, char** argv, Options& options) {
    if (argc != 6) return false;
    options.count = std::atoi(argv[1]);
    options.frames = std::atoi(argv[2]);
    options.array = std::strcmp(argv[3], "array") == 0;
    options.side = std::atoi(argv[4]);
    options.linear = std::strcmp(argv[5], "linear") == 0;
    return options.count > 0 && options.frames > 0 && options.side > 2;
}

// The scene's sprites, placed where the motion has them, turning about their centres.
class Scene {
public:
    Scene(const Options& options, const sf::Texture& texture)
        : motion_(options.count), sprites_(size_t(options.count), sf::Sprite(texture)),
          quads_(sf::Quads, 4 * size_t(options.count)), side_(float(options.side)) {
        for (sf::Sprite& s : sprites_) s.setOrigin(side_ / 2, side_ / 2);
        place();
    }

    void step() {
        motion_.step();
        place();
    }

    void drawSprites(sf::RenderTarget& target, const sf::RenderStates& states) const {
        for (const sf::Sprite& s : sprites_) target.draw(s, states);
    }

    // Every sprite's quad transformed on the CPU into one array, drawn with one call.
    void drawArray(sf::RenderTarget& target, const sf::RenderStates& states) {
        for (size_t i = 0; i < sprites_.size(); ++i) {
            const sf::Transform& t = sprites_[i].getTransform();
            quads_[4 * i + 0] = sf::Vertex(t.transformPoint(0, 0), sf::Vector2f(0, 0));
            quads_[4 * i + 1] = sf::Vertex(t.transformPoint(side_, 0), sf::Vector2f(side_, 0));
            quads_[4 * i + 2] = sf::Vertex(t.transformPoint(side_, side_), sf::Vector2f(side_, side_));
            quads_[4 * i + 3] = sf::Vertex(t.transformPoint(0, side_), sf::Vector2f(0, side_));
        }
        target.draw(quads_, states);
    }

private:
    void place() {
        for (size_t i = 0; i < sprites_.size(); ++i) {
            sprites_[i].setPosition(motion_.x[i], motion_.y[i]);
            sprites_[i].setRotation(motion_.rotation[i]);
        }
    }

    spritescene::Motion motion_;
    std::vector<sf::Sprite> sprites_;
    sf::VertexArray quads_;  // four corners a sprite, for the array drawing
    float side_;
};

bool loadDisc(const Options& options, sf::Texture& texture) {
    const std::vector<uint8_t> pixels = spritescene::discPixels(options.side);
    sf::Image image;
    image.create(unsigned(options.side), unsigned(options.side), pixels.data());
    if (!texture.loadFromImage(image)) return false;
    texture.setSmooth(options.linear);
    return true;
}

// Draws the frames and answers each one's time in ms.
std::vector<double> drawFrames(const Options& options, sf::RenderTexture& target, Scene& scene,
                               const sf::Texture& texture) {
    sf::RenderStates states(sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
    states.texture = &texture;
    std::vector<double> ms;
    for (int f = 0; f < options.frames; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.step();
        target.clear();
        if (options.array)
            scene.drawArray(target, states);
        else
            scene.drawSprites(target, states);
        target.display();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s COUNT FRAMES sprites|array SIDE nearest|linear\n", argv[0]);
        return 2;
    }
    sf::RenderTexture target;
    sf::Texture texture;
    if (!target.create(spritescene::kWidth, spritescene::kHeight) || !loadDisc(options, texture)) {
        std::fprintf(stderr, "sfml_sprite_scene: no offscreen target or texture (run under a display)\n");
        return 1;
    }
    Scene scene(options, texture);
    std::vector<double> ms = drawFrames(options, target, scene, texture);
    std::sort(ms.begin(), ms.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    std::printf("sfml %s side=%d n=%d frames=%d median_ms=%.3f mean_ms=%.3f\n", options.array ? "array" : "sprites",
                options.side, options.count, options.frames, ms[ms.size() / 2], mean);
    return 0;
}
