#pragma once
// What a started program may hold of this one's open files: its three streams and nothing
// else. Whatever opened a descriptor (the HTTP library's accepted connections set no
// close-on-exec, nor may a library the window loads), a child that kept it could read the
// next request on a kept-alive connection, or write a forged answer into it.
namespace orv::platform {

// Closes every descriptor from `first` up. For a child between its start and its exec:
// it makes system calls only, allocates nothing and takes no lock.
void close_descriptors_from(int first) noexcept;

// The same by walking the descriptors /proc lists, for a kernel without close_range;
// close_descriptors_from falls back on it by itself.
void close_listed_descriptors_from(int first) noexcept;

}  // namespace orv::platform
