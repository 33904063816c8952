#pragma once
// The game as a screen of the navigation stack: it owns one GameController and shows the
// engine's GL view through a UIGLHostView filling the screen, below the views laid over the
// game (banners). When the game asks to go back
// (the back-to-box badge), the controller pops itself off its navigation controller; the game
// controller has ended its engine by then. A new screen (and engine) is made for every opening.
// Main thread only.
#include "platform/ui/UIViewController.h"

class GameController;

class GameViewController : public UIViewController {
public:
    GameViewController();
    ~GameViewController() override;
    /// Makes the game controller; answers true.
    bool init();

    /// The hosted game (owned by this screen).
    GameController* game() const { return game_.get(); }

    /// A clear screen holding the host of the game's GL view (left out, logged, when GL is unavailable).
    void loadView() override;

private:
    Ref<GameController> game_;  // the game shown by this screen
};
