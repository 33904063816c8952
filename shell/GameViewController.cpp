/*
 * Hosts one game engine in a navigation stack. init creates the GameController and gives it a
 * 480×320 frame and a handler that pops this screen. loadView shows the engine's GL view, or a
 * logged black placeholder when there is none.
 */
#include "shell/GameViewController.h"

#include "engine/core/EAGLView.h"
#include "game/GameController.h"
#include "platform/Log.h"
#include "platform/ui/UIGLHostView.h"
#include "platform/ui/UINavigationController.h"

namespace {
constexpr CGRect kScreenFrame = {{0, 0}, {480, 320}};
}

GameViewController::GameViewController() = default;

GameViewController::~GameViewController() {
    // The pop handler captures this, so it is cleared to keep the game from calling into a
    // destroyed controller.
    if (game_) game_->setPopHandler({});
}

bool GameViewController::init() {
    game_ = create<GameController>(&GameController::init);
    game_->setViewFrame(kScreenFrame);
    game_->setPopHandler([this](bool animated) {
        if (UINavigationController* nav = navigationController()) nav->popViewControllerAnimated(animated);
    });
    return true;
}

void GameViewController::loadView() {
    EAGLView* glView = game_->view();
    Ref<UIView> host = glView ? Ref<UIView>(UIGLHostView::viewForLayer(glView->layer())) : nullptr;
    if (!host) {
        vxLog("GameViewController: the game's GL view is not available");
        host = makeRef<UIView>(kScreenFrame);
        host->setBackgroundColor(UIColor::blackColor());
    }
    host->setFrame(kScreenFrame);
    setView(host);
}
