-- Scripture store: collection trees, suttas in three languages, Dhammapada verses.
-- Statements end with ";" (or with "^" between SET TERM lines), as isql reads them.

CREATE TABLE NIKAYA_TREE (
    ID_NIK        INTEGER NOT NULL,
    ID_NIT        INTEGER NOT NULL,
    P_ID_NIK      INTEGER,             -- null for a top-level node
    P_ID_NIT      INTEGER,
    NAME_NIT_VIE  VARCHAR(127),
    NAME_NIT_PAL  VARCHAR(127),
    NAME_NIT_ENG  VARCHAR(127),
    CONSTRAINT PK_NIKAYA_TREE PRIMARY KEY (ID_NIK, ID_NIT)
);

CREATE TABLE NIKAYA_CONTENT (
    ID_NIC             INTEGER NOT NULL,
    ID_NIK             INTEGER NOT NULL,
    ID_NIT             INTEGER NOT NULL,
    NUMBER_NIC         INTEGER,
    NAME_NIC_VIE       VARCHAR(127),
    NAME_NIC_ENG       VARCHAR(127),
    NAME_NIC_PAL       VARCHAR(127),
    CONTENT_PAL        BLOB SUB_TYPE 0,  -- UTF-8 HTML bytes
    CONTENT_ENG        BLOB SUB_TYPE 0,
    CONTENT_VIE        BLOB SUB_TYPE 0,
    CONTENT_VIE_OTHER  BLOB SUB_TYPE 0,
    CONSTRAINT PK_NIKAYA_CONTENT PRIMARY KEY (ID_NIC),
    CONSTRAINT CK_NIKAYA_CONTENT_ID CHECK (ID_NIC > 0 AND ID_NIC < 3000)
);

CREATE INDEX IX_NIKAYA_CONTENT_NIK ON NIKAYA_CONTENT (ID_NIK);

-- The data tool's own record of which source texts each sutta row holds ("sn56.11"; several where small
-- texts share a row), so that a later import gives every text the number it had and notes stay on their text.
CREATE TABLE NIKAYA_TEXT_UID (
    UID     VARCHAR(64) NOT NULL,
    ID_NIC  INTEGER NOT NULL,
    CONSTRAINT PK_NIKAYA_TEXT_UID PRIMARY KEY (UID)
);

CREATE INDEX IX_NIKAYA_TEXT_UID_NIC ON NIKAYA_TEXT_UID (ID_NIC);

-- Where a citation leads: the references of the texts each sutta row holds, in the source's form ("mn10",
-- "sn56.11", "an1.1-10", "dhp179-196": a range where several texts or verses share a row). The search window
-- offers the row of a citation ("MN 10", "dhp 183") as its first result.
CREATE TABLE NIKAYA_REFERENCE (
    REF_NIR  VARCHAR(64) NOT NULL,
    ID_NIC   INTEGER NOT NULL,
    CONSTRAINT PK_NIKAYA_REFERENCE PRIMARY KEY (REF_NIR)
);

CREATE TABLE PHAP_CU (
    NO_PHC            INTEGER NOT NULL,
    NO_CHAPTER        INTEGER NOT NULL,
    CONTENT_PHC       VARCHAR(2000),
    CONTENT_PHC_PALI  VARCHAR(2000),
    CONTENT_PHC_ENG   VARCHAR(2000),
    CHAPTER_PHC       VARCHAR(255),
    CHAPTER_PHC_PALI  VARCHAR(127),
    CHAPTER_PHC_ENG   VARCHAR(127),
    CONSTRAINT PK_PHAP_CU PRIMARY KEY (NO_PHC)
);

CREATE INDEX IX_PHAP_CU_CHAPTER ON PHAP_CU (NO_CHAPTER);
