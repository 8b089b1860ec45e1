#pragma once

#include <functional>
#include <string>
#include <string_view>

// Creating or replacing a file so that it is always whole: old or new.

// Where the bytes of the new file go; a write error raises the Fault below.
using ByteSink = std::function<void(std::string_view)>;

// Creates or replaces the file at `path` with what `produce` hands to its
// sink. A symbolic link is followed to the end of its chain (a relative
// target from its link's folder) and that file is replaced: the links stay
// links. The bytes go to a file in the target's folder that has no name
// while it is written (O_TMPFILE), so a kill leaves nothing behind; where the
// file system cannot do that, to a hidden temporary name short enough for
// any target name, removed on every failure. The data reaches the disk
// before the file takes the target's name (one rename, which replaces the
// old file at once), and the folder after it. A new file gets the usual mode
// (0666 less the umask, which open applies); a replaced one keeps its mode
// and, where the user may do so (root may), its owner and group. Whatever
// `produce` raises (Cancelled) passes through with the old file as it was.
//
// An existing regular file is written in place instead (the text, the cut
// to its length, fsync) where it has more than one name, so that its other
// names see the new text, and where its folder lets no new file be made
// there (not writable) or lets the user not replace it (sticky). Once a byte
// is written there, a failure or a cancel raises FileFault
// `Cannot write file "<full path>". <system error text>` with a note that
// the file may now be incomplete (a cancel with the text of ECANCELED).
// A chain that comes to a descriptor of this process (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N) writes into that descriptor where it stands,
// as into the standard output (a regular file is synced, never cut or
// replaced); another process's link in /proc that names no path (a pipe, a
// socket) is opened itself and written in place, as a FIFO is.
//
// A file that cannot be created raises FileFault
// `Cannot create file "<full path>". <system error text>`, also when the
// target exists but may not be written, is a folder (also through a link),
// or is reached by a link whose target is missing (the system's ENOENT) or
// by links that loop or number more than 40 (ELOOP); the old file then stays
// byte for byte as it was and nothing is written. Faults name `path`; one
// reached through a link notes the link's target, in Russian.
void ReplaceFile(const std::string& path, const std::function<void(const ByteSink&)>& produce);
