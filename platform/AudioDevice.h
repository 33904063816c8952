#pragma once
// The one audio output of the process (SDL2_mixer). Opening is lazy and tried once: when no
// device can be opened the reason is logged a single time and every player stays silent,
// so nothing that plays sound ever fails because of the machine it runs on. The device stays
// open for the life of the process.

/// Opens the audio device on first use; false (logged once) when there is none.
bool openAudioDevice();
/// True while the device is open.
bool isAudioDeviceOpen();
/// The output format's bytes per second (0 while closed), for chunk durations.
int audioDeviceBytesPerSecond();
