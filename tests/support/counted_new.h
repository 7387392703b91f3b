#pragma once
// Every operator new of the process, counted while asked. Only the programs that count
// allocations link counted_new.cpp: it replaces the global operator new and delete.

#include <functional>

namespace zv::test {

// The number of allocations that `run` makes, from every thread.
long allocationsDuring(const std::function<void()>& run);

// The same from one moment to another, for a loop that runs the frames itself (the runner's,
// the window's) and can only be looked into from a call it makes.
void startCounting();
long stopCounting();

}  // namespace zv::test
