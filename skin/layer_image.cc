// A drawing layer's copy takes the bitmap over from its source, so layers
// keep their pixels when a vector of them grows.
#include "devedu/layered_window.h"

CLayerImage::CLayerImage(const CLayerImage& source) : ATL::CImage() { TakeOver(source); }

CLayerImage& CLayerImage::operator=(const CLayerImage& source) {
  if (this != &source) TakeOver(source);
  return *this;
}

void CLayerImage::TakeOver(const CLayerImage& source) {
  Destroy();
  auto& giver = const_cast<CLayerImage&>(source);
  const bool has_alpha = giver.HasAlphaChannel();
  if (HBITMAP bitmap = giver.Detach()) Attach(bitmap);
  SetHasAlphaChannel(has_alpha);
  giver.SetHasAlphaChannel(false);
}
