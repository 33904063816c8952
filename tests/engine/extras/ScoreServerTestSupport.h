#pragma once
// The score clients' tests: a delegate that records what it was told, in order.
#include "engine/extras/VLScoreServer.h"

#include <string>

class ScoreRecorder : public Object, public VLScoreServerDelegate {
public:
    void scorePostOk(VLScoreServerPost*) override { calls += "postOk "; }
    void scorePostFail(VLScoreServerPost*) override { calls += "postFail "; }
    void scoreRequestOk(VLScoreServerRequest*) override { calls += "requestOk "; }
    void scoreRequestRankOk(VLScoreServerRequest*) override { calls += "rankOk "; }
    void scoreRequestFail(VLScoreServerRequest*) override { calls += "requestFail "; }
    std::string calls;
};
