#pragma once

#include <functional>
#include <string>
#include <string_view>

// Creating or replacing a file so that it is always whole: old or new.

// Where the bytes of the new file go; a write error raises the Fault below.
using ByteSink = std::function<void(std::string_view)>;

// Creates or replaces the file at `path` with what `produce` hands to its
// sink. The bytes go to a file in the target's folder that has no name
// while it is written (O_TMPFILE), so a kill leaves nothing behind; where the
// file system cannot do that, to a hidden temporary name short enough for
// any target name, removed on every failure. The data reaches the disk
// before the file takes the target's name (one rename, which replaces the
// old file at once), and the folder after it. A new file gets the usual mode
// (0666 less the umask, which open applies); a replaced one keeps its mode
// and, where the user may do so (root may), its owner and group. A symbolic
// link as target is itself replaced. Whatever `produce` raises (Cancelled)
// passes through with the old file as it was. A file that cannot be created
// raises Fault `Cannot create file "<full path>". <system error text>`, also
// when the target exists but may not be written; the old file then stays
// byte for byte as it was.
void ReplaceFile(const std::string& path, const std::function<void(const ByteSink&)>& produce);
