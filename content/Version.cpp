// The authored content layer's name.
namespace chowline {
const char* ContentLayerName() { return "chowline-content"; }
}  // namespace chowline
