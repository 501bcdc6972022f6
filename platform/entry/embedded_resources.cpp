// The .res image that the build assembles into the executable.
#include "platform/kernel/resource_file.h"

extern "C" const uint8_t gEmbeddedResources[];
extern "C" const uint8_t gEmbeddedResourcesEnd[];

EmbeddedImage EmbeddedResourceImage() {
  return {gEmbeddedResources, static_cast<size_t>(gEmbeddedResourcesEnd - gEmbeddedResources)};
}
