// Arguments: x and y in CSS pixels of the viewport.
(function (x, y) {
  try {
    var r = document.caretRangeFromPoint(x, y);
    if (!r) return '';
    var n = r.startContainer;
    if (n.nodeType !== Node.TEXT_NODE) return '';
    var t = n.data, s = r.startOffset, e = r.startOffset, re = /[\p{L}\p{M}]/u;
    while (s > 0 && re.test(t[s - 1])) s--;
    while (e < t.length && re.test(t[e])) e++;
    if (s === e) return '';
    // The caret snaps to the nearest text; only a point that lies on the word itself counts.
    var w = document.createRange();
    w.setStart(n, s);
    w.setEnd(n, e);
    var rects = w.getClientRects();
    for (var k = 0; k < rects.length; k++) {
      var q = rects[k];
      if (x >= q.left - 1 && x <= q.right + 1 && y >= q.top - 1 && y <= q.bottom + 1) return t.substring(s, e);
    }
    return '';
  } catch (err) { return ''; }
})(%1, %2)
