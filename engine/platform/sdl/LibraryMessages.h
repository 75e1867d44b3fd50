#pragma once
// What the system libraries under SDL print about themselves (ALSA without a sound device, the
// Wayland client without XDG_RUNTIME_DIR) goes to the log's debug level instead of straight to
// stderr: a player sees it with --log-level debug only, and our own line says what it means for
// the game ("No audio device, the game runs silent").
namespace engine::sdl {

// Sets the libraries' message handlers, once; a library that is not loaded is left alone.
void RouteLibraryMessages();

}  // namespace engine::sdl
