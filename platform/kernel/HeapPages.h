#pragma once
// The program's start touches a few megabytes of new memory (window pictures, font caches,
// controls), and the system hands new memory over one small page per fault, each fault costing
// microseconds. From a part of the heap that the system may back by huge pages, the same memory
// comes in a handful of faults.

// Has the heap serve allocations below 32 MiB, instead of mapping each large one apart, from a
// region of 24 MiB asked to be backed by huge pages; free memory at the heap's top is kept for
// reuse up to 32 MiB. Called first thing in main: what was allocated before stays where it is.
// Without huge pages the heap works as before, on small pages.
void ServeHeapFromLargePages();
