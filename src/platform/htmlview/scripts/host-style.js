// Argument: the style sheet. Adopted, so it stays out of the document's own HTML.
(function (css) {
  try {
    var sheet = new CSSStyleSheet();
    sheet.replaceSync(css);
    document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
  } catch (e) {}
})(%1);
