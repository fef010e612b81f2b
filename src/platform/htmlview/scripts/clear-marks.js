(function () {
  try {
    var parents = new Set();
    document.querySelectorAll('span[data-htmlview-mark]').forEach(function (s) {
      var p = s.parentNode;
      while (s.firstChild) p.insertBefore(s.firstChild, s);
      p.removeChild(s);
      parents.add(p);
    });
    parents.forEach(function (p) { p.normalize(); });
  } catch (e) {}
  return 0;
})()
