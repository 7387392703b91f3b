// The web client: the reachability probe, through the device, with the installation's timeout.

#include "engine/web_client.h"

#include "engine/engine.h"
#include "platform/web_client.h"

namespace zv {

namespace {
engine::DeviceServices* dev() {
    return engine::Engine::current().backend().device;
}
}  // namespace

namespace WebClient {
bool openRead(std::string_view url) {
    return dev() && dev()->probe(url, engine::Engine::current().probeTimeout().seconds());
}
}  // namespace WebClient

}  // namespace zv
