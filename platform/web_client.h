#pragma once
// A web client that opens a read stream synchronously.

#include <string_view>

namespace zv::WebClient {

// Opens a read stream on `url` and closes it again; true when the server answered
// with a success status. Blocks the calling thread, bounded by the probe timeout.
bool openRead(std::string_view url);

}  // namespace zv::WebClient
