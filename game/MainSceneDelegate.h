#pragma once
// What the title scene asks of the controller that hosts the game.
class MainSceneDelegate {
public:
    /// The child wants to leave the game for the app box.
    virtual void backtovell() = 0;

protected:
    ~MainSceneDelegate() = default;
};
