#include "shell/ShellServicesInstall.h"

#include "game/ShellServices.h"
#include "shell/services/AudioSoundUtil.h"
#include "shell/views/BackToVell.h"
#include "shell/views/MusicMenu.h"
#include "shell/services/UpdateUtil.h"

// Fills the game's service hooks with shell implementations: the sound service by making its
// shared instance, factories for the music item and back-to-box badge, and the shared update
// service.
void installShellServices() {
    AudioSoundUtil::shareAudioSound();  // registers itself as the game's sound service
    setMusicMenuFactory([](const std::string& on, const std::string& off, const std::string& music) -> Ref<VXMenuItem> {
        return MusicMenu::itemFromOnButton(on, off, music);
    });
    setBackToVellFactory([](BackToVellDelegate* delegate) -> Ref<VXNode> {
        Ref<BackToVell> badge = BackToVell::node();
        // A null badge is returned as is, without a delegate.
        if (badge) badge->setDelegate(delegate);
        return badge;
    });
    setUpdateService(UpdateUtil::shareUpdateUtil());
}
