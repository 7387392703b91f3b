#pragma once
// Every operator new of the process, counted while asked. Only the programs that count
// allocations link counted_new.cpp: it replaces the global operator new and delete.

#include <functional>

namespace zv::test {

// The number of allocations that `run` makes, from every thread.
long allocationsDuring(const std::function<void()>& run);

}  // namespace zv::test
