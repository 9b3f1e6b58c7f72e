// Saving a file so that a failure at any step leaves its old content, and a
// success leaves everything else of it as it was: its names, owner, group,
// mode, extended attributes and ACLs.
#pragma once

#include <functional>
#include <ostream>
#include <string>

// The error of a target that exists but is neither a regular file nor a
// folder (a device, a FIFO, a socket).
constexpr int PW_SAVE_NOT_REGULAR = -1;

struct PwSaveResult {
    int Error = 0;        // 0: saved; else the system's error number or PW_SAVE_NOT_REGULAR
    bool InPlace = false; // the failure came while the file itself was being written
    int PutBackError = 0; // InPlace: 0 when the old content was put back, else why not
    std::string Copy;     // PutBackError: the file that holds the old content
};

// Writes what `write` puts into a text-mode stream (LF written as CR LF; with
// `binary` every byte as it is) to
// the file `path` names, following symbolic links to the file they name.
// `length` is the number of bytes the stream will write (the reservation of
// a file written in place); `write` answers false when the text could not be
// written. The caller keeps the user's document as modified when Error is set.
PwSaveResult PwSaveFile(const char* path, unsigned long long length, const std::function<bool(std::ostream&)>& write,
                        bool binary = false);
