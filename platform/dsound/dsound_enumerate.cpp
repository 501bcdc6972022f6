// The sound devices: "Primary Sound Driver" without a GUID, then every output of the
// host, each with a GUID made from its name.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dsound/dsound_object.h"
#include "platform/host/host_audio.h"

namespace {
uint64_t Fnv1a(const std::string& text, uint64_t basis) {
  uint64_t hash = basis;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  return hash;
}
}  // namespace

GUID SoundDeviceGuid(const std::vector<std::string>& devices, size_t index) {
  // Devices of one name are told apart by their place among the devices of that name.
  size_t sameBefore = 0;
  for (size_t i = 0; i < index; ++i) sameBefore += devices[i] == devices[index];
  std::string key = devices[index];
  if (sameBefore) key += "#" + std::to_string(sameBefore);
  const uint64_t high = Fnv1a(key, 0xCBF29CE484222325ull);
  const uint64_t low = Fnv1a(key, 0x84222325CBF29CE4ull);
  GUID guid;
  guid.Data1 = static_cast<uint32_t>(high >> 32);
  guid.Data2 = static_cast<uint16_t>(high >> 16);
  // Marked as a name-derived GUID of the RFC 4122 variant (version 8: made by its own rule).
  guid.Data3 = static_cast<uint16_t>((high & 0x0FFF) | 0x8000);
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(low >> (56 - 8 * i));
  guid.Data4[0] = static_cast<uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
  return guid;
}

HRESULT WINAPI DirectSoundEnumerateA(LPDSENUMCALLBACKA lpDSEnumCallback, LPVOID lpContext) {
  if (!lpDSEnumCallback) return DSERR_INVALIDPARAM;
  if (!lpDSEnumCallback(nullptr, "Primary Sound Driver", "", lpContext)) return DS_OK;
  const std::vector<std::string> devices = HostAudioDevices();
  const std::string driver = HostAudioDriver();
  for (size_t i = 0; i < devices.size(); ++i) {
    GUID guid = SoundDeviceGuid(devices, i);
    if (!lpDSEnumCallback(&guid, devices[i].c_str(), driver.c_str(), lpContext)) break;
  }
  return DS_OK;
}
