/*
 * Holds the status bar frame in one file-local rectangle, empty until set.
 */
#include "platform/StatusBarFrame.h"

namespace {
CGRect frame_ = CGRectZero;  // main thread only
}

CGRect statusBarFrame() { return frame_; }

void setStatusBarFrame(CGRect frame) { frame_ = frame; }
