// How many times the program has allocated through operator new so far: a test that a
// steady pass of some code allocates nothing compares the count before and after it.
// Linked into a test executable, allocation_count.cpp replaces the global operator new.
#pragma once
#include <cstddef>

size_t AllocationCount();
