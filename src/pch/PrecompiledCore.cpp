// Compiles the precompiled header once; nothing else.
