-- The seed rows of the catalogue's other tables (the apps come from apps.tsv). Change marks start
-- at 1, so any mark the catalogue server sends replaces them.

-- The change mark of each box list and recommended list, per language and box.
INSERT INTO Setting_Info (lastUpdate, lang, boxID) VALUES
    (1, 'en', 1), (1, 'en', 13),
    (1, 'zh-Hans', 1), (1, 'zh-Hans', 13),
    (1, 'zh-Hant', 1), (1, 'zh-Hant', 13),
    (1, 'ja', 1), (1, 'ja', 13);
INSERT INTO Rec_Setting_Info (lastUpdate, lang, boxID) VALUES
    (1, 'en', 1), (1, 'en', 13),
    (1, 'zh-Hans', 1), (1, 'zh-Hans', 13),
    (1, 'zh-Hant', 1), (1, 'zh-Hant', 13),
    (1, 'ja', 1), (1, 'ja', 13);

-- The store page listing all of the maker's apps.
INSERT INTO Apps_Url (id, url, lastupdate) VALUES
    (1, 'https://store.example.com/developer/nimbolo', 1);

-- The car-trip ad: Little Chef (server id 109). No image of its own yet, so the car shows the
-- bundle's default ad picture until the server sends one.
INSERT INTO Vell_Ad (adID, lang, adImg, adPath, adUrl, lastupdate, adName, appServerID) VALUES
    (1, 'en', '', '', 'https://store.example.com/app/id600000109', 1, 'Little Chef', 109),
    (2, 'zh-Hans', '', '', 'https://store.example.com/app/id600000109', 1, '小厨师', 109),
    (3, 'zh-Hant', '', '', 'https://store.example.com/app/id600000109', 1, '小廚師', 109),
    (4, 'ja', '', '', 'https://store.example.com/app/id600000109', 1, 'ちいさなシェフ', 109);

-- The About screen's introduction of the maker.
INSERT INTO nimbolo_intro (introID, lang, intro, lastupdate) VALUES
    (1, 'en', 'Hello from Nimbolo!&lt;br /&gt;We are a small team of parents, artists &amp; musicians who make gentle apps for children from 1 to 6. Our apps have no ads in the play area, big friendly pictures and happy sounds, so little ones can explore on their own. We&#039;d love to hear from you: tell us what your child enjoys most!', 1),
    (2, 'zh-Hans', '你好，我们是尼波罗！&lt;br /&gt;我们是一群爸爸妈妈、画家和音乐人，为1到6岁的孩子制作温和的应用。游戏区没有广告，画面大而友好，声音欢快，让小朋友可以自己&quot;探险&quot;。欢迎告诉我们孩子最喜欢什么！', 1),
    (3, 'zh-Hant', '你好，我們是尼波羅！&lt;br /&gt;我們是一群爸爸媽媽、畫家和音樂人，為1到6歲的孩子製作溫和的應用。遊戲區沒有廣告，畫面大而友善，聲音歡快，讓小朋友可以自己&quot;探險&quot;。歡迎告訴我們孩子最喜歡什麼！', 1),
    (4, 'ja', 'こんにちは、ニンボロです！&lt;br /&gt;わたしたちは、1さいから6さいのこどものためにやさしいアプリをつくる、パパとママ、イラストレーター、おんがくかのちいさなチームです。あそぶがめんにこうこくはなく、おおきなえとたのしいおとで、こどもがひとりで&quot;たんけん&quot;できます。おこさまのおきにいりをぜひおしえてください！', 1);
