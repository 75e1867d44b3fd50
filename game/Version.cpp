// The game layer's build identity, part of the content fingerprint of replays.
namespace chowline {
const char* GameLayerName() {
    return "chowline-game";
}
}  // namespace chowline
