// The .res image that the build compiles into the executable as an array.
#include "platform/kernel/resource_file.h"

extern const uint8_t gEmbeddedResources[];
extern const size_t gEmbeddedResourcesSize;

EmbeddedImage EmbeddedResourceImage() { return {gEmbeddedResources, gEmbeddedResourcesSize}; }
