// Arguments: the phrase, the colour, whether to scroll. Matches over the concatenated text of the body's text
// nodes, so markup inside a word does not hide it; both sides NFC, letter case ignored, any run of white space
// matching any other.
(function (phrase, color, scroll) {
  try {
    if (!document.body) return 0;
    var needle = phrase.normalize('NFC');
    if (needle.trim() === '') return 0;
    var pattern = needle.split(/\s+/).map(function (w) { return w.replace(/[.*+?^${}()|[\]\\\/]/g, '\\$&'); })
                        .join('\\s+');
    var re = new RegExp(pattern, 'giu');

    var skip = { SCRIPT: 1, STYLE: 1, TEXTAREA: 1, SELECT: 1, OPTION: 1, TITLE: 1 };
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
      acceptNode: function (n) {
        for (var e = n.parentNode; e && e !== document.body; e = e.parentNode)
          if (skip[e.nodeName]) return NodeFilter.FILTER_REJECT;
        return NodeFilter.FILTER_ACCEPT;
      }
    });
    // Text nodes already in NFC (nearly all) map one to one; others get a per-character map back to the node.
    var nodes = [], pieces = [], starts = [], mapS = [], mapE = [], total = 0;
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
      var t = node.data, piece = t.normalize('NFC'), ms = null, me = null;
      if (piece !== t) {
        var out = [];
        ms = []; me = [];
        for (var a = 0; a < t.length;) {
          var b = a + 1;
          while (b < t.length && /\p{M}/u.test(t[b])) b++;
          var seg = t.substring(a, b).normalize('NFC');
          for (var j = 0; j < seg.length; j++) { ms.push(a); me.push(b); }
          out.push(seg);
          a = b;
        }
        piece = out.join('');
      }
      nodes.push(node); pieces.push(piece); starts.push(total); mapS.push(ms); mapE.push(me);
      total += piece.length;
    }
    var text = pieces.join(''), matches = [];
    for (var m = re.exec(text); m; m = re.exec(text)) {
      if (m[0].length === 0) { re.lastIndex++; continue; }
      matches.push([m.index, m.index + m[0].length - 1]);
    }
    var nodeAt = function (pos) {
      var lo = 0, hi = starts.length - 1;
      while (lo < hi) { var mid = (lo + hi + 1) >> 1; if (starts[mid] <= pos) lo = mid; else hi = mid - 1; }
      return lo;
    };
    var wrap = function (node, s, e) {
      var parent = node.parentNode;
      if (!parent) return null;
      if (!/\S/.test(node.data.substring(s, e)) &&
          /^(TABLE|TBODY|THEAD|TFOOT|TR|UL|OL|DL|COLGROUP)$/.test(parent.nodeName)) return null;
      if (e < node.data.length) node.splitText(e);
      var mid = s > 0 ? node.splitText(s) : node;
      var span = document.createElement('span');
      span.setAttribute('data-htmlview-mark', '');
      span.style.backgroundColor = color;
      parent.insertBefore(span, mid);
      span.appendChild(mid);
      return span;
    };
    // Last match first: splitting a text node keeps the offsets before the split valid.
    var first = null;
    for (var i = matches.length - 1; i >= 0; i--) {
      var from = matches[i][0], to = matches[i][1];
      var nf = nodeAt(from), nt = nodeAt(to);
      var sf = mapS[nf] ? mapS[nf][from - starts[nf]] : from - starts[nf];
      var et = mapE[nt] ? mapE[nt][to - starts[nt]] : to - starts[nt] + 1;
      for (var n = nt; n >= nf; n--) {
        var s = n === nf ? sf : 0;
        var e = n === nt ? et : nodes[n].data.length;
        if (e <= s) continue;
        var span = wrap(nodes[n], s, e);
        if (span) first = span;
      }
    }
    if (scroll && first) first.scrollIntoView({ block: 'start', inline: 'nearest' });
    return matches.length;
  } catch (err) { return 0; }
})(%1, %2, %3)
