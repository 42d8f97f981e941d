#pragma once

// Hands every large block of memory back to the system as soon as it is freed.
//
// Opening a long route makes lists of tens of megabytes that live only while it opens. The C
// library's allocator raises the size from which it maps a block of its own each time such a
// block is freed, so the next ones come from the heap, and the heap keeps them after they are
// freed: the app's memory grows with each route opened and stays. A fixed size keeps every
// block of a megabyte or more in a mapping of its own, returned when it is freed. The heap
// keeps up to 32 MB free at its top, so the many small blocks of a read reuse their pages.
namespace LargeBlockRelease {
// Once, early in the launch; does nothing where the allocator has no such setting.
void apply();
// Hands back to the system the free pages of every heap, after a burst of small blocks that are
// all gone again (reading a file into a document): the allocator keeps such pages otherwise.
void releaseFreePages();
}
