// The clipboard and global memory blocks: CF_TEXT exchanged with the system
// clipboard. A CF_TEXT block holds 8-bit text in code page 1252 with CR LF
// line ends, ended by a NUL. On the system clipboard the same text is plain
// Unicode text with LF line ends, so it pastes in other programs and back.
#pragma once

#include "windows.h"

// A global memory block: a handle into the layer's block table.
typedef struct PwHGLOBAL__* HGLOBAL;

// Clipboard formats.
const uint CF_TEXT = 1;

// GlobalAlloc flags (blocks never move here; the flags are accepted).
const uint GMEM_FIXED = 0x0000;
const uint GMEM_MOVEABLE = 0x0002;
const uint GMEM_ZEROINIT = 0x0040;
const uint GMEM_DDESHARE = 0x2000;
const uint GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
const uint GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// A block of `bytes` bytes (any size; 0 gives a valid empty block), zeroed
// with GMEM_ZEROINIT; 0 when memory runs out.
HGLOBAL GlobalAlloc(uint flags, uint32 bytes);
// The block's bytes (counts the locks), or 0 for an invalid handle.
void* GlobalLock(HGLOBAL block);
// TRUE while the block is still locked after this unlock.
BOOL GlobalUnlock(HGLOBAL block);
// Frees the block; 0 on success, the handle itself when it is not a block.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's size in bytes, 0 for an invalid handle.
uint32 GlobalSize(HGLOBAL block);

// One window at a time holds the clipboard open; FALSE when it is open already.
BOOL OpenClipboard(HWND owner);
// Drops the clipboard's data (needs the clipboard open); the opener becomes
// its owner.
BOOL EmptyClipboard();
// Hands a block to the clipboard (which then owns it and frees it); only
// CF_TEXT is known. Needs the clipboard open. The text up to its first NUL
// goes to the system clipboard at once. Returns the block, 0 on failure.
HGLOBAL SetClipboardData(uint format, HGLOBAL block);
// The system clipboard's text as a CF_TEXT block owned by the clipboard (valid
// until the clipboard is emptied or closed), or 0 when it holds no text or the
// clipboard is not open.
HGLOBAL GetClipboardData(uint format);
// Whether the system clipboard holds text (CF_TEXT); needs no open clipboard.
BOOL IsClipboardFormatAvailable(uint format);
BOOL CloseClipboard();
