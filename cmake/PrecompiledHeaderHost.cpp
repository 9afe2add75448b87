// Compiled only so that its target builds the precompiled headers the other targets reuse (see
// PellovanePrecompiledHeaders.cmake).
