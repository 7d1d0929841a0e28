#include "platform/ad_host.h"

#include <algorithm>

namespace wl {

void AdHost::checkSignature(std::string_view method, const std::optional<std::string_view>& arg) {
    if (std::find(kAdHostMethods.begin(), kAdHostMethods.end(), method) == kAdHostMethods.end())
        throw AdHostError("the host has no method \"" + std::string(method) + "\"");
    // Throws both for the reward method without an argument and for another method with one. An
    // empty string still counts as an argument.
    if ((method == kRewardMethod) != arg.has_value())
        throw AdHostError("\"" + std::string(method) + "\" called with the wrong arguments");
}

void RecordingAdHost::call(std::string_view method, std::optional<std::string_view> arg) {
    checkSignature(method, arg);
    // The views are copied into owned strings because the record outlives the call. Recording
    // comes before the reply, so a messenger that inspects `calls` finds this one.
    calls.push_back({std::string(method), arg ? std::optional<std::string>(std::string(*arg)) : std::nullopt});
    if (method == kRewardMethod && rewardAnswer) reply(std::string(kRewardReply), *rewardAnswer);
}

int RecordingAdHost::count(std::string_view method) const {
    return int(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.method == method; }));
}

void SilentAdHost::call(std::string_view method, std::optional<std::string_view> arg) {
    checkSignature(method, arg);
    if (method == kRewardMethod) reply(std::string(kRewardReply), "fail: ads are switched off");
}

}  // namespace wl
