#pragma once

namespace korvath::bridge {

class Bridge;

// A group of commands and events the page reaches through the bridge. Every service is
// registered the same way: the application hands it the one bridge before the page loads, and
// the service adds its command handlers and forwards its events there. A service must outlive
// the calls it answers.
class BridgeService {
public:
    virtual ~BridgeService() = default;
    virtual void registerWith(Bridge& bridge) = 0;
};

}  // namespace korvath::bridge
