/*
 * Walks the tokens once, keeping the width used on the current line and its distance below the
 * first, and hands each token or piece to the placer.
 */
#include "views/CommentLines.h"

#include "views/CommentToken.h"

int PlaceCommentLines(CDC* dc, const CString& text, int lineWidth, const CommentPiecePlacer& place) {
  int offset = 0;
  int lineY = 0;
  int position = 0;
  for (CString token = NextCommentToken(text, position); !token.IsEmpty();
       token = NextCommentToken(text, position)) {
    const CSize size = dc->GetTextExtent(token);
    if (token == u"\n") {
      lineY += size.cy;
      offset = 0;
    } else if (offset + size.cx < lineWidth) {
      place(offset, lineY, token);
      offset += size.cx;
    } else if (size.cx < lineWidth) {
      lineY += size.cy;
      place(0, lineY, token);
      offset = size.cx;
    } else {
      CString piece;
      int pieceX = offset;
      // The first character of each piece is always taken, even when it is wider than the line.
      for (int i = 0; i < token.GetLength(); ++i) {
        const CString longer = piece + token[i];
        if (!piece.IsEmpty() && pieceX + dc->GetTextExtent(longer).cx > lineWidth) {
          place(pieceX, lineY, piece);
          lineY += size.cy;
          pieceX = 0;
          piece = CString(token[i]);
        } else {
          piece = longer;
        }
      }
      place(pieceX, lineY, piece);
      offset = pieceX + dc->GetTextExtent(piece).cx;
    }
  }
  return lineY;
}
