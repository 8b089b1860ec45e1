#pragma once

#include <string>

#include "core/Progress.h"

// Reading a file's bytes from a path.

// The path that names the standard input.
inline constexpr const char* kStandardInputPath = "/dev/stdin";

// All bytes of the file at `path`, which may be of any kind. A regular file
// is read up to the size it had when opened; anything else (a FIFO, a pipe,
// a socket, a device, a terminal) to its end, waiting for data in waits short
// enough that a cancel ends the read within 0.2 s. kStandardInputPath is not
// opened anew, which would start a file again at its first byte and fails
// for a socket: descriptor 0 is read from where it stands, whatever it is (a
// file from its offset, as a shell's `read` left it), and stays open. A look
// for a cancel follows every piece (of a byte piece, WorkSizes) and every
// wait (Cancelled; progress counts bytes read of the file's size, of 0 when
// unknown). Before the buffer grows,
// the machine is asked whether it can hold it and its reading: if not, "Out
// of memory". A file that cannot be opened or read, or a folder, raises Fault
// `Cannot open file "<full path>". <system error text>`.
std::string ReadFileBytes(const std::string& path, Progress& progress = NoProgress());
