/*
 * Each static operation reaches one lazily made instance, which also registers a forwarding
 * adapter as the game's sound service. Effects live in pools keyed by the file's last path
 * component. playEffect keeps one idle player and cuts the rest off, while playNewEffect lets
 * copies overlap and clears idle players across all pools once more than ten are pooled. Dropped
 * idle players are freed on a background thread that is joined before the next release and in the
 * destructor. Seven notifications save and restore the music state and mute effects for the rest
 * screen.
 */
#include "shell/services/AudioSoundUtil.h"

#include "game/GameController.h"
#include "game/ShellServices.h"
#include "platform/ApplicationNotifications.h"
#include "platform/Bundle.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/Settings.h"

#include <functional>
#include <utility>

namespace {
// The setting stores the inverse of the switch: true means the music is off.
constexpr const char* kMusicOffKey = "kBackGroudSoundOff";
constexpr const char* kTouchSound = "boxClick.wav";
// playNewEffect clears idle players when more than this many are pooled, that is from 11 on,
// counted before the new player is added.
constexpr size_t kMaxPooledPlayers = 10;

// Set by shareAudioSound and cleared by purgeSharedAudioSound, which releases it.
AudioSoundUtil* shared = nullptr;

// "a/b/c.wav" -> "c.wav"; trailing slashes are ignored, as in path handling elsewhere.
std::string lastPathComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Traced: "a/b/" is trimmed to "a/b" and gives "b"; "/" and "///" both give "/"; a name
    // without a slash is returned whole.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// The bundle file of that name, or "" (logged) when the bundle has none.
std::string soundPath(const std::string& fileName) {
    // The type is empty, so fileName must carry its extension.
    std::string path = Bundle::mainBundle().pathForResource(fileName, "");
    if (path.empty()) vxLog("AudioSoundUtil: no sound file \"%s\" in the bundle", fileName.c_str());
    return path;
}

// The game reaches the service through its own interface: the class operations.
class GameSoundService : public SoundService {
public:
    // Each override forwards to the static operation, so the game always reaches the shared
    // instance.
    void playEffect(const std::string& fileName) override { AudioSoundUtil::playEffect(fileName); }
    void playTouchSound() override { AudioSoundUtil::playTouchSound(); }
    void playBackgroundMusic(const std::string& fileName) override { AudioSoundUtil::playBackgroundMusic(fileName); }
    void stopBackgroundMusic() override { AudioSoundUtil::stopBackgroundMusic(); }
    void pauseBackgroundMusic() override { AudioSoundUtil::pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { AudioSoundUtil::resumeBackgroundMusic(); }
};
GameSoundService gameSoundService;
}  // namespace

AudioSoundUtil* AudioSoundUtil::shareAudioSound() {
    if (!shared) {
        shared = new AudioSoundUtil();
        // init runs before the adapter is registered, so the game's first sound call finds the
        // pools and observers ready.
        shared->init();
        setSoundService(&gameSoundService);
    }
    return shared;
}

void AudioSoundUtil::purgeSharedAudioSound() {
    // The pointer is cleared before release, so a later class operation makes a new instance
    // instead of reaching the freed one.
    if (shared) std::exchange(shared, nullptr)->release();
}

bool AudioSoundUtil::init() {
    effectDict_.clear();
    backMusicVolume_ = 1.0f;
    observeNotifications();
    return true;
}

void AudioSoundUtil::observeNotifications() {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (AudioSoundUtil::*handler)()) {
        // The lambda captures this raw, which is why the destructor must remove the observers. All
        // seven are registered under this, so one removeObserver(this) drops them.
        center.addObserver(this, name, [this, handler](const Notification&) { (this->*handler)(); });
    };
    observe(UIApplicationWillResignActiveNotification, &AudioSoundUtil::applicationWillResignActive);
    observe(UIApplicationDidBecomeActiveNotification, &AudioSoundUtil::applicationDidBecomeActive);
    observe(UIApplicationDidEnterBackgroundNotification, &AudioSoundUtil::applicationDidEnterBackground);
    observe(UIApplicationWillEnterForegroundNotification, &AudioSoundUtil::applicationWillEnterForeground);
    observe(UIApplicationDidReceiveMemoryWarningNotification, &AudioSoundUtil::applicationDidReceiveMemoryWarning);
    observe(kTimeRestNotification, &AudioSoundUtil::timeRest);
    observe(kGameResumeNotification, &AudioSoundUtil::gameResume);
}

AudioSoundUtil::~AudioSoundUtil() {
    NotificationCenter::defaultCenter().removeObserver(this);
    // A std::thread destroyed while joinable calls std::terminate, so a pending release must be
    // joined here.
    waitForReleasedSounds();
}

void AudioSoundUtil::playBackgroundMusic(const std::string& fileName) {
    // The switch is checked before the instance is made, and the name is not recorded, so
    // playLatestBackgroundMusic will not start this music later.
    if (!canPlayBackgroundMusic()) return;
    AudioSoundUtil* sound = shareAudioSound();
    // Same name but paused or stopped falls through and restarts the music from the beginning on a
    // new player.
    if (sound->backMusicName_ == fileName && sound->backgroundPlayer_ && sound->backgroundPlayer_->isPlaying()) return;
    sound->instancePlayBackgroundMusic(fileName);
}

void AudioSoundUtil::stopBackgroundMusic() {
    // The name is cleared first, so playLatestBackgroundMusic has nothing to restart afterwards.
    shareAudioSound()->setBackMusicName({});
    shareAudioSound()->instanceStopBackgroundMusic();
}

void AudioSoundUtil::pauseBackgroundMusic() { shareAudioSound()->instancePauseBackgroundMusic(); }
void AudioSoundUtil::resumeBackgroundMusic() { shareAudioSound()->instanceResumeBackgroundMusic(); }
void AudioSoundUtil::playLatestBackgroundMusic() { shareAudioSound()->instancePlayLatestBackgroundMusic(); }
void AudioSoundUtil::setBackgroundMusicVolume(float volume) { shareAudioSound()->instanceSetBackgroundMusicVolume(volume); }

bool AudioSoundUtil::canPlayBackgroundMusic() { return !Settings::standardSettings().boolForKey(kMusicOffKey); }

void AudioSoundUtil::setCanPlayBackgroundMusic(bool canPlay) {
    // synchronize writes the switch at once, so it survives the run.
    Settings::standardSettings().setBool(!canPlay, kMusicOffKey);
    Settings::standardSettings().synchronize();
}

void AudioSoundUtil::playTouchSound() { playEffect(kTouchSound); }

// Walks the pool from the end: sounding players before the first idle one are cut off, the
// first idle one is started, and every player below it is dropped, so at most one remains.
Ref<AudioEffectPlayer> AudioSoundUtil::playEffect(const std::string& fileName) {
    AudioSoundUtil* sound = shareAudioSound();
    Ref<AudioEffectPlayer> found;
    // Lookup by the last path component, so "sounds/x.wav" and "x.wav" share one pool.
    auto pool = sound->effectDict_.find(lastPathComponent(fileName));
    if (pool != sound->effectDict_.end()) {
        EffectPool& players = pool->second;
        // The index counts down so that erasing never shifts a player not yet visited; an empty
        // pool runs no iteration. With [A idle, B playing, C idle], C is played and kept, B and A
        // are stopped and erased, and the pool becomes [C].
        for (size_t i = players.size(); i-- > 0;) {
            if (!found && !players[i]->isPlaying()) {
                found = players[i];
                found->play();
                continue;
            }
            players[i]->stop();
            players.erase(players.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (found) return found;
    sound->instanceUnloadEffect(fileName);
    // When no idle player was found the loop has emptied the pool, and the new player is appended
    // to it: [A playing, B playing] ends as [C].
    return sound->instancePlayEffect(fileName);
}

Ref<AudioEffectPlayer> AudioSoundUtil::playNewEffect(const std::string& fileName) {
    AudioSoundUtil* sound = shareAudioSound();
    auto pool = sound->effectDict_.find(lastPathComponent(fileName));
    if (pool != sound->effectDict_.end()) {
        // The first idle player in pool order is reused; playing copies keep sounding.
        for (const Ref<AudioEffectPlayer>& player : pool->second) {
            if (player->isPlaying()) continue;
            player->play();
            return player;
        }
    }
    // The count is taken across every pool before the new player is added.
    size_t count = 0;
    for (const auto& [key, players] : sound->effectDict_) count += players.size();
    // Only idle players are dropped, so with all pooled players playing the pool still grows.
    if (count > kMaxPooledPlayers) sound->instanceReleaseUnusedSound();
    return sound->instancePlayEffect(fileName);
}

Ref<AudioEffectPlayer> AudioSoundUtil::playEffect(const std::string& fileName, int loops) {
    // Always a new player, with no reuse or cut-off of the same effect.
    return shareAudioSound()->instancePlayEffect(fileName, loops);
}

void AudioSoundUtil::unloadEffect(const std::string& fileName) { shareAudioSound()->instanceUnloadEffect(fileName); }
void AudioSoundUtil::releaseUnusedSound() { shareAudioSound()->instanceReleaseUnusedSound(); }

void AudioSoundUtil::instancePlayBackgroundMusic(const std::string& fileName) {
    setBackMusicName(fileName);
    // The old player is dropped before loading, so the old music stops even when the new file is
    // missing, while the name set above stays for a later retry.
    backgroundPlayer_ = nullptr;  // silences the previous music
    std::string path = soundPath(fileName);
    Ref<AudioMusicPlayer> player = path.empty() ? nullptr : AudioMusicPlayer::playerWithFile(path);
    if (!player) return;
    player->setVolume(backMusicVolume_);
    // -1 keeps it looping until stopped.
    player->setNumberOfLoops(-1);
    player->play();
    backgroundPlayer_ = player;
}

void AudioSoundUtil::instanceStopBackgroundMusic() {
    if (backgroundPlayer_) backgroundPlayer_->stop();
    backgroundPlayer_ = nullptr;
}

void AudioSoundUtil::instancePauseBackgroundMusic() {
    if (backgroundPlayer_) backgroundPlayer_->pause();
}

void AudioSoundUtil::instanceResumeBackgroundMusic() {
    if (backgroundPlayer_) backgroundPlayer_->play();
}

void AudioSoundUtil::instancePlayLatestBackgroundMusic() {
    // A held player resumes where it paused; only without one does the music restart by name.
    if (backgroundPlayer_)
        backgroundPlayer_->play();
    else if (!backMusicName_.empty())
        instancePlayBackgroundMusic(backMusicName_);
}

void AudioSoundUtil::instanceSetBackgroundMusicVolume(float volume) {
    backMusicVolume_ = volume;
    // The stored volume also applies to every later player made by instancePlayBackgroundMusic.
    if (backgroundPlayer_) backgroundPlayer_->setVolume(volume);
}

// Effects started while the rest screen is up are silent like the pooled ones, so nothing
// sounds over the rest screen; its end gives every pooled player full volume again.
Ref<AudioEffectPlayer> AudioSoundUtil::instancePlayEffect(const std::string& fileName, int loops) {
    const std::string key = lastPathComponent(fileName);
    // Directory parts of fileName are dropped, so the bundle file is looked up by its bare name.
    std::string path = soundPath(key);
    Ref<AudioEffectPlayer> player = path.empty() ? nullptr : AudioEffectPlayer::playerWithFile(path);
    if (!player) return nullptr;
    player->setNumberOfLoops(loops);
    // Players made during the rest screen start muted; gameResume restores them with the rest of
    // the pool.
    if (timeResting_) player->setVolume(0);
    player->play();
    // operator[] creates the pool on first use.
    effectDict_[key].push_back(player);
    return player;
}

void AudioSoundUtil::instanceUnloadEffect(const std::string& fileName) {
    auto pool = effectDict_.find(lastPathComponent(fileName));
    // An existing but empty pool returns here and stays in the map.
    if (pool == effectDict_.end() || pool->second.empty()) return;
    for (size_t i = pool->second.size(); i-- > 0;) {
        pool->second[i]->stop();
        pool->second.pop_back();
    }
    effectDict_.erase(pool);
}

Ref<AudioEffectPlayer> AudioSoundUtil::playWavSound(const std::string& fileName) {
    // Finished one-off players are pruned only at the next call, so the vector holds them until
    // then.
    std::erase_if(wavSounds_, [](const Ref<AudioEffectPlayer>& player) { return !player->isPlaying(); });
    std::string path = soundPath(fileName);
    Ref<AudioEffectPlayer> player = path.empty() ? nullptr : AudioEffectPlayer::playerWithFile(path);
    if (!player) return nullptr;
    player->play();
    wavSounds_.push_back(player);
    return player;
}

void AudioSoundUtil::instanceReleaseUnusedSound() {
    std::vector<Ref<AudioEffectPlayer>> dropped;
    for (auto& [key, players] : effectDict_) {
        for (size_t i = players.size(); i-- > 0;) {
            if (players[i]->isPlaying()) continue;
            players[i]->stop();
            // Moving leaves a null slot, which the next line erases.
            dropped.push_back(std::move(players[i]));
            players.erase(players.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (dropped.empty()) return;
    // A new thread cannot be assigned to releaser_ while the previous one is joinable without
    // std::terminate, so the previous release is waited for first.
    waitForReleasedSounds();
    // The thread holds the last references; the mixer locks itself while a sound is freed.
    releaser_ = std::thread([players = std::move(dropped)]() mutable { players.clear(); });
}

void AudioSoundUtil::waitForReleasedSounds() {
    if (releaser_.joinable()) releaser_.join();
}

void AudioSoundUtil::saveLastState() {
    // saveLastState pauses the music, so a second save (resign active, then rest screen) would
    // record it as not playing. The guard keeps the first snapshot.
    if (hasSavedLastState_) return;
    lastPlaying_ = backgroundPlayer_ && backgroundPlayer_->isPlaying();
    if (backgroundPlayer_) backgroundPlayer_->pause();
    hasSavedLastState_ = true;
}

void AudioSoundUtil::reloadLastState() {
    // Only the flag is reset; lastPlaying_ keeps its value until the next save.
    if (lastPlaying_ && backgroundPlayer_) backgroundPlayer_->play();
    hasSavedLastState_ = false;
}

void AudioSoundUtil::timeRest() {
    saveLastState();
    timeResting_ = true;
    // Only pooled players are muted here; players of playWavSound are outside effectDict_ and keep
    // their volume.
    setEffectVolume(0);
}

void AudioSoundUtil::gameResume() {
    // The music is restored before effects are unmuted. The saved state from timeRest is still
    // pending here, because applicationDidBecomeActive skips restoring during the rest screen.
    reloadLastState();
    timeResting_ = false;
    setEffectVolume(1.0f);
}

void AudioSoundUtil::setEffectVolume(float volume) {
    for (auto& [key, players] : effectDict_)
        for (const Ref<AudioEffectPlayer>& player : players) player->setVolume(volume);
}

void AudioSoundUtil::applicationWillResignActive() { saveLastState(); }

// The phone's audio session (category, activation) has no counterpart here.
void AudioSoundUtil::applicationDidBecomeActive() {
    // During the rest screen the saved state stays pending for gameResume to restore.
    if (!timeResting_) reloadLastState();
}

// This goes through the class operation, so it acts on the shared instance.
void AudioSoundUtil::applicationDidReceiveMemoryWarning() { releaseUnusedSound(); }
