-- The catalogue database "apps.sqlite": every table the shell reads and writes. The application
-- never creates a table; this schema and the seed rows reach it inside "DefaultResources_db.zip".
-- Numeric columns are INTEGER so that numbers written as decimal text are stored, compared and
-- ordered as numbers.

CREATE TABLE Apps_Info (
    appID INTEGER PRIMARY KEY,      -- assigned by the database on insert
    appName TEXT,
    appShortName TEXT,
    appPrice TEXT,
    appSize TEXT,
    appLogo TEXT,                   -- relative to the image root
    appDarkLogo TEXT,               -- relative to the image root
    appServerLogoUrl TEXT,          -- server-relative
    appServerDarkLogoUrl TEXT,      -- server-relative
    appInfo TEXT,                   -- with HTML entities
    appUrl TEXT,
    appVersion TEXT,
    appKey TEXT,                    -- "scheme:name"
    appType TEXT,                   -- category number
    appLanguage TEXT,
    lastUpdate INTEGER,
    isUpdate TEXT,
    isNew TEXT,
    updateTip TEXT,
    logoLastUpdate INTEGER,
    displayIndex INTEGER,
    isDelete INTEGER,
    appServerID INTEGER,
    boxID INTEGER,
    isHot TEXT,
    displayvell TEXT,
    appParame TEXT,
    storeID TEXT,
    adShow TEXT,
    adFrameShow TEXT,
    adType TEXT,
    adFrameType TEXT,
    adImgLastupdate INTEGER
);
CREATE INDEX Apps_Info_listing ON Apps_Info (appLanguage, appType, boxID);
CREATE INDEX Apps_Info_key ON Apps_Info (appKey, appLanguage);
CREATE INDEX Apps_Info_server ON Apps_Info (appServerID, appLanguage);

CREATE TABLE Setting_Info (
    lastUpdate INTEGER,
    lang TEXT,
    boxID INTEGER
);

CREATE TABLE Rec_Setting_Info (
    lastUpdate INTEGER,
    lang TEXT,
    boxID INTEGER
);

CREATE TABLE Apps_Url (
    id INTEGER PRIMARY KEY,
    url TEXT,
    lastupdate INTEGER
);

CREATE TABLE Vell_Ad (
    adID INTEGER PRIMARY KEY,
    lang TEXT,
    adImg TEXT,                     -- server-relative
    adPath TEXT,                    -- relative to the image root
    adUrl TEXT,
    lastupdate INTEGER,
    adName TEXT,
    appServerID INTEGER
);

CREATE TABLE nimbolo_intro (
    introID INTEGER PRIMARY KEY,
    lang TEXT,
    intro TEXT,                     -- with HTML entities
    lastupdate INTEGER
);

CREATE TABLE Notify_Info (
    appServerID INTEGER,
    notifyImg TEXT,
    notifyUrl TEXT,
    isShield TEXT,
    imgPath TEXT,
    lang TEXT,
    boxID INTEGER
);
