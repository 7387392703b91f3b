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

// The page's build only (backends/web/http_probe_web.cpp): the same probe as a request
// that runs while the game goes on showing frames. startProbe returns the request's
// number; probeAnswer is -1 while it waits, then 1 (reachable) or 0; forgetProbe drops the
// answer, and a request still under way is ignored when it ends.
int startProbe(std::string_view url, double timeoutSeconds);
int probeAnswer(int id);
void forgetProbe(int id);

}  // namespace zv::net
