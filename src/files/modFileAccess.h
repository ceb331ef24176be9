#pragma once
// Whole-file byte helpers and existence tests. Files are raw bytes here: line ends, tabs and
// character conversion are the caller's business. No helper keeps a file open between calls,
// shows a message or throws; failures come back as -1 (or false) with the system's reason.
// Paths are passed to the system unchanged, so UTF-8 names round-trip.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pennix {

using ByteBuffer = std::vector<unsigned char>;

// Files over this many bytes are refused by FileReadAll.
inline constexpr std::int64_t kFileReadAllLimit = 64LL * 1024 * 1024;

// Reads the whole file into `buffer`, followed by one byte of value 0.
// Returns the bytes placed in the buffer (file length + 1), or -1 with `buffer` untouched when the
// path is missing or unreadable, the file is empty, larger than kFileReadAllLimit, or not a regular
// file (folder, FIFO, device). Never blocks on a FIFO or device. A file that shrinks while it is
// read gives what was there; one that grows gives its first `length` bytes as of the open.
std::int64_t FileReadAll(const std::string& path, ByteBuffer& buffer, std::string* reason = nullptr);

// Makes the first `count` bytes of `data` the whole content of the file at `path`.
// The bytes go to a temporary file beside the target, are flushed to disk, and only then renamed
// over the target, so a failure at any point leaves the earlier file byte-identical and no
// temporary file behind. The target's permission bits are kept; a symbolic link is followed and
// its final target replaced, so the link survives. Only when no temporary file can be made in
// the folder (a folder the user may not write to) is the file rewritten in place.
// Returns 0 on success, -1 on failure with the system's reason: missing folder, the path names a
// folder or another non-regular file, no room, a file size limit (EFBIG; the SIGXFSZ that the
// system raises with it is absorbed, never fatal), `data` null with a non-zero count.
int FileWriteAll(const std::string& path, const unsigned char* data, std::size_t count, std::string* reason = nullptr);
// As above; a `count` larger than the buffer gives -1 and writes nothing.
int FileWriteAll(const std::string& path, const ByteBuffer& buffer, std::size_t count, std::string* reason = nullptr);

// True when a file or folder of that literal name exists (a symbolic link counts by its target).
bool FileExists(const std::string& path);
// True when the path names an existing folder (or a link to one).
bool FolderExists(const std::string& path);

}  // namespace pennix
