// Compiles a precompiled header once; nothing else.
