-- Dictionary: one row per headword and pair. The program reads it only through the three
-- selectable procedures below.
--   DICT_TYPE  pair code 1..8
--   WORD_KEY   the headword in upper case, for the headword check
--   SORT_KEY   bytes that order headwords the way a reader of the headword language expects

CREATE TABLE DICT_WORDS (
    DICT_TYPE       INTEGER NOT NULL,
    WORD_NAME       VARCHAR(63) NOT NULL,
    WORD_KEY        VARCHAR(63) NOT NULL,
    SORT_KEY        VARCHAR(250) CHARACTER SET OCTETS NOT NULL,
    WORD_CONTENT    BLOB SUB_TYPE TEXT,
    WORD_CONTENT_2  BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_DICT_WORDS PRIMARY KEY (DICT_TYPE, WORD_NAME)
);

CREATE INDEX IX_DICT_WORDS_KEY ON DICT_WORDS (DICT_TYPE, WORD_KEY);

-- The headwords of each pair in display order (WORD_ORDER counts from 1 per pair), filled by the data tool
-- after DICT_WORDS, in that order. A re-read of the word list walks this narrow table instead of sorting the
-- pair: the first rows come at once, and a list read to its end costs one pass.
--   WORD_LOWER  LOWER(WORD_NAME): finds the rows a search text can match without walking the whole pair
CREATE TABLE DICT_LIST (
    DICT_TYPE       INTEGER NOT NULL,
    WORD_ORDER      INTEGER NOT NULL,
    WORD_NAME       VARCHAR(63) NOT NULL,
    WORD_LOWER      VARCHAR(63) NOT NULL,
    CONSTRAINT PK_DICT_LIST PRIMARY KEY (DICT_TYPE, WORD_ORDER)
);

CREATE INDEX IX_DICT_LIST_LOWER ON DICT_LIST (DICT_TYPE, WORD_LOWER);

-- Inflected Pali forms and the headwords they come from (the Digital Pali Dictionary's inflection index).
--   FORM_KEY   the form in lower case with the niggahita written U+1E41, whichever spelling the source used
--   WORD_RANK  the order of the headwords of one form, the most likely first
CREATE TABLE DICT_INFLECTIONS (
    FORM_KEY        VARCHAR(63) NOT NULL,
    WORD_NAME       VARCHAR(63) NOT NULL,
    WORD_RANK       INTEGER NOT NULL,
    CONSTRAINT PK_DICT_INFLECTIONS PRIMARY KEY (FORM_KEY, WORD_NAME)
);

SET TERM ^ ;

-- The search texts of the next word list, set by the program just before it opens the list. The list
-- statement filters the procedure's rows itself ("starting with" either text); knowing the texts here lets the
-- procedure skip the rows that cannot match instead of handing over the whole pair. Empty texts clear them.
CREATE PROCEDURE SP_SET_LIST_SEARCH (SEARCHTEXT VARCHAR(63), SEARCHTEXT_MIXER VARCHAR(63))
AS
    DECLARE VARIABLE R INTEGER;
BEGIN
    R = RDB$SET_CONTEXT('USER_SESSION', 'LIST_SEARCHTEXT', NULLIF(SEARCHTEXT, ''));
    R = RDB$SET_CONTEXT('USER_SESSION', 'LIST_SEARCHTEXT_MIXER', NULLIF(SEARCHTEXT_MIXER, ''));
END^

-- Headwords of a pair in display order. With search texts set, only the rows whose lower-case form starts
-- with either lower-case search text: every row that starts with either text is among them.
CREATE PROCEDURE SP_GET_LIST_WORDS (A_DICT INTEGER)
RETURNS (WORD_NAME VARCHAR(63), DICT_TYPE INTEGER)
AS
    DECLARE VARIABLE S VARCHAR(63);
    DECLARE VARIABLE M VARCHAR(63);
BEGIN
    DICT_TYPE = A_DICT;
    -- Context values carry no character set: lower them once they are text of the database's own.
    S = RDB$GET_CONTEXT('USER_SESSION', 'LIST_SEARCHTEXT');
    M = RDB$GET_CONTEXT('USER_SESSION', 'LIST_SEARCHTEXT_MIXER');
    S = LOWER(S);
    M = LOWER(M);
    IF (S > '' AND M STARTING WITH S) THEN
        -- The usual case: the mixer text differs from the search text in case only, one range holds both.
        FOR SELECT L.WORD_NAME
            FROM DICT_LIST L
            WHERE L.DICT_TYPE = :A_DICT AND L.WORD_LOWER STARTING WITH :S
            PLAN SORT (L INDEX (IX_DICT_LIST_LOWER))
            ORDER BY L.WORD_ORDER
            INTO :WORD_NAME
        DO
            SUSPEND;
    ELSE IF (S > '' AND M > '') THEN
        FOR SELECT L.WORD_NAME
            FROM DICT_LIST L
            WHERE L.DICT_TYPE = :A_DICT AND (L.WORD_LOWER STARTING WITH :S OR L.WORD_LOWER STARTING WITH :M)
            PLAN SORT (L INDEX (IX_DICT_LIST_LOWER, IX_DICT_LIST_LOWER))
            ORDER BY L.WORD_ORDER
            INTO :WORD_NAME
        DO
            SUSPEND;
    ELSE
        FOR SELECT L.WORD_NAME
            FROM DICT_LIST L
            WHERE L.DICT_TYPE = :A_DICT
            ORDER BY L.DICT_TYPE, L.WORD_ORDER
            INTO :WORD_NAME
        DO
            SUSPEND;
END^

-- The entry of a headword. With MULTI_DICT set, the entry of the same word in the dictionary of
-- the third language follows under a heading line of its own.
CREATE PROCEDURE SP_GET_WORD_CONTENT (DICT_TYPE INTEGER, WORD_NAME VARCHAR(63), MULTI_DICT SMALLINT)
RETURNS (WORD_CONTENT BLOB SUB_TYPE TEXT, WORD_CONTENT_2 BLOB SUB_TYPE TEXT)
AS
    DECLARE VARIABLE OTHER_TYPE INTEGER;
    DECLARE VARIABLE OTHER_NAME VARCHAR(30);
    DECLARE VARIABLE OTHER_CONTENT BLOB SUB_TYPE TEXT;
BEGIN
    WORD_CONTENT = NULL;
    WORD_CONTENT_2 = NULL;
    SELECT FIRST 1 W.WORD_CONTENT, W.WORD_CONTENT_2
        FROM DICT_WORDS W
        WHERE W.DICT_TYPE = :DICT_TYPE AND W.WORD_NAME = :WORD_NAME
        INTO :WORD_CONTENT, :WORD_CONTENT_2;
    IF (COALESCE(MULTI_DICT, 0) <> 0) THEN
    BEGIN
        OTHER_TYPE = CASE :DICT_TYPE WHEN 1 THEN 7 WHEN 2 THEN 6 WHEN 5 THEN 8
                                     WHEN 6 THEN 2 WHEN 7 THEN 1 WHEN 8 THEN 5 ELSE NULL END;
        OTHER_NAME = CASE OTHER_TYPE WHEN 1 THEN 'Anh-Việt' WHEN 2 THEN 'Việt-Anh' WHEN 5 THEN 'Pāli-Việt'
                                     WHEN 6 THEN 'Việt-Pāli' WHEN 7 THEN 'Anh-Pāli' WHEN 8 THEN 'Pāli-Anh'
                                     ELSE '' END;
        OTHER_CONTENT = NULL;
        SELECT FIRST 1 W.WORD_CONTENT
            FROM DICT_WORDS W
            WHERE W.DICT_TYPE = :OTHER_TYPE AND W.WORD_KEY = UPPER(:WORD_NAME)
            INTO :OTHER_CONTENT;
        IF (OTHER_CONTENT IS NOT NULL) THEN
            WORD_CONTENT = COALESCE(WORD_CONTENT, '') || ASCII_CHAR(13) || ASCII_CHAR(10)
                || '#' || OTHER_NAME || ASCII_CHAR(13) || ASCII_CHAR(10) || OTHER_CONTENT;
    END
    SUSPEND;
END^

-- 1 when A_WORD is a headword of the pair (compared in upper case), otherwise 0.
CREATE PROCEDURE SP_CHECK_WORD (TYPE_DICT INTEGER, A_WORD VARCHAR(63))
RETURNS (RESULT SMALLINT)
AS
BEGIN
    RESULT = 0;
    IF (EXISTS(SELECT 1 FROM DICT_WORDS W
               WHERE W.DICT_TYPE = :TYPE_DICT AND W.WORD_KEY = UPPER(:A_WORD))) THEN
        RESULT = 1;
    SUSPEND;
END^

-- The headwords of pair A_DICT that the inflected form A_FORM comes from, most likely first. Either spelling
-- of the niggahita finds the form.
CREATE PROCEDURE SP_GET_INFLECTED_WORDS (A_DICT INTEGER, A_FORM VARCHAR(63))
RETURNS (WORD_NAME VARCHAR(63), DICT_TYPE INTEGER)
AS
    DECLARE VARIABLE FORM_KEY VARCHAR(63);
BEGIN
    FORM_KEY = REPLACE(REPLACE(LOWER(TRIM(A_FORM)), 'ṃ', 'ṁ'), 'Ṃ', 'ṁ');
    DICT_TYPE = A_DICT;
    FOR SELECT I.WORD_NAME
        FROM DICT_INFLECTIONS I
        WHERE I.FORM_KEY = :FORM_KEY
          AND EXISTS(SELECT 1 FROM DICT_WORDS W WHERE W.DICT_TYPE = :A_DICT AND W.WORD_NAME = I.WORD_NAME)
        ORDER BY I.WORD_RANK, I.WORD_NAME
        INTO :WORD_NAME
    DO
        SUSPEND;
END^

SET TERM ; ^
