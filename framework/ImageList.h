// CImageList: the images a tab control shows beside its tab texts.
#pragma once

#include "framework/Types.h"

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // Creates an empty list of cx x cy images (flags such as ILC_COLOR16).
  bool Create(int cx, int cy, unsigned flags, int initial, int grow);
  // Appends an icon (ImageList_ReplaceIcon with index -1); returns its index or -1.
  int Add(IconHandle icon);
  int GetImageCount() const;

  ImageListHandle m_hImageList = nullptr;
};
