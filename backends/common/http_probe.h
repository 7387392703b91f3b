#pragma once
// The reachability probe: one plain HTTP GET, bounded by a timeout.

#include <string_view>

namespace zv::net {

// True when the server at `url` answered with a status from 200 to 399 within
// `timeoutSeconds`; false on any failure (no network, name lookup, refused
// connection, error status, timeout). Returns as soon as the status line has come,
// without reading the body. Blocks the calling thread. Redirects are not followed: a
// redirect is an answer, and so counts as reachable.
bool httpProbe(std::string_view url, double timeoutSeconds);

}  // namespace zv::net
