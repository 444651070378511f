/* Resource identifiers, shared by veldorin.rc and the C++ code.
   Plain macros only: windres reads this file too. */
#ifndef VELDORIN_RESOURCE_IDS_H
#define VELDORIN_RESOURCE_IDS_H

/* Program icon (RT_GROUP_ICON). */
#define IDI_VELDORIN 1

/* Warning sound, custom type "WARN": a PCM WAV image for PlaySound(SND_MEMORY). */
#define IDR_WARN 1

/* Banner picture, custom type "GIF". */
#define IDR_BANNER 101

/* The settings windows' activation context (RT_MANIFEST, outside the 1-16 the
   loader reads): the common controls 6. */
#define IDR_MANIFESTE_CONTROLES 102

#endif
