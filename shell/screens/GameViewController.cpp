#include "shell/screens/GameViewController.h"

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
    // The screen's view exists before the game loads: loading registers this screen as the
    // banners' host, which asks for its view.
    // It stays clear: the view tree is drawn over the GL picture.
    Ref<UIView> screen = makeRef<UIView>(kScreenFrame);
    setView(screen.get());
    EAGLView* glView = game_->view();
    Ref<UIGLHostView> host = glView ? UIGLHostView::viewForLayer(glView->layer()) : nullptr;
    if (!host) {
        vxLog("GameViewController: the game's GL view is not available");
        return;
    }
    host->setFrame(kScreenFrame);
    screen->insertSubviewAtIndex(host.get(), 0);
}
