# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: CC-BY-SA-4.0

# 第二夜: Aoi tells of Haruka; a search through the town ends with Mio under
# the clock tower. The places may be visited in several orders, so every
# branch stands on its own.
chapter 2

* open
[cafe]
次の夜、僕は「こもれび」にいた。
夕方から降った雨が、ようやく上がって、
窓の向こうで、街灯がにじんでいる。
-> counter

* counter
[cafe aoi_apron]
閉店後の店で、葵がカップを拭いている。
「昨日の人のこと、考えてたんだけどね」
カウンター越しに、葵が切り出した。
-> sister

* sister
[cafe aoi_apron]
「あの人、たぶん澪さんだと思う」
「澪さん？」
「遥くんの、お姉さん」
-> haruka_name

* haruka_name
[cafe aoi_apron]
遥。その名前を聞いた途端、
胸の奥で、何かがことりと鳴った。
封筒の裏の「はるか」が、頭に浮かぶ。
-> haruka_who

* haruka_who
[cafe aoi_apron]
「水無瀬遥くん。私たちより一つ上で、
川向こうに住んでた男の子。
あんた、いつも一緒に遊んでたじゃない」
-> haruka_face

* haruka_face
[cafe aoi_apron]
川向こうの、水無瀬さんちの男の子。
言われてみれば、いた気がする。
けれど、顔がどうしても浮かばない。
-> three

* three
[cafe aoi_apron]
「私と、あんたと、遥くん。
三人で川へ行って、神社で隠れんぼして。
……本当に、覚えてないんだね」
-> stars

* stars
[cafe aoi_apron]
「遥くんは、星が大好きだった。
時雨堂で、星の図鑑ばっかり読んでたよ。
おじいさんに、よく追い出されてた」
-> that_night

* that_night
[cafe aoi_apron]
葵はカップを置いて、少し黙った。
「十年前の秋祭りの夜、遥くんは、
いなくなったの」
-> storm

* storm
[cafe aoi_apron]
「お祭りの途中で、嵐が来たでしょう。
みんな家に帰って、遥くんだけが、
朝になっても帰ってこなかった」
-> geta

* geta
[cafe aoi_apron]
「月待橋のたもとで、下駄が片方だけ、
見つかったんだって。
あの夜、川はすごく増えてたから」
-> door_bell

# --- Something happens in the middle of Aoi's account.

* door_bell
[cafe aoi_apron_surprised]
からん、と入口の鈴が鳴った。
「すみません、今日はもう……」
顔を上げた葵が、言葉を切った。
-> door_nobody

* door_nobody
[cafe]
戸口には、誰もいなかった。
半分開いた戸の隙間から、
雨上がりの冷たい風が吹きこんでくる。
-> door_out

* door_out
[arcade]
戸口に出て、外をのぞいてみた。
濡れた商店街に、人の姿はない。
路面に、小さな足跡が続いているだけだ。
-> door_prints

* door_prints
[arcade]
子どもの、下駄の跡だった。
足跡は時計台のほうへ向かって、
街灯の届かないところで、ふっと消えた。
-> door_back

* door_back
[cafe aoi_apron]
「誰かいた？」「……いや、誰も」
戸を閉めると、葵は自分の腕をさすった。
「風だよね。……続き、話すね」
-> never_found

* never_found
[cafe aoi_apron]
「町じゅうで探しても、見つからなくて。
冬になる前に、水無瀬さんの家は
町を出ていったの」
-> mio_then

* mio_then
[cafe aoi_apron]
「澪さんは、あの頃高校生だったかな。
きれいで、ちょっと怖くて。
遥くんのこと、いつも叱ってたっけ」
-> clock_struck

* clock_struck
[cafe aoi_apron]
「時計台に雷が落ちたのも、あの夜。
九時四十分。だから、あの時計を見ると、
町の大人は、今でも黙っちゃうんだよ」
-> fever

* fever
[cafe aoi_apron]
「あんたは、次の朝から熱を出して、
一週間も寝込んでた。
お見舞いに行っても、うなされてて」
-> nothing

* nothing
[cafe]
僕は、自分の手のひらを見つめた。
葵の話は、まるで知らない町の出来事だ。
なのに、指先が冷たくなっていく。
-> noon

* noon
[cafe aoi_apron]
「澪さん、今日のお昼に店に来たよ。
窓際の席で、時計台をずっと見てた。
コーヒー、一口も飲まないで」
-> letter_now

* letter_now
[cafe aoi_apron]
「あの封筒、遥くんの字だったんでしょ。
十年前にいなくなった子から、
どうして今ごろ手紙が来るの」
-> clock_tick

* clock_tick
[cafe]
店の壁の時計が、こちこちと鳴る。
窓の外を、誰かが足早に通り過ぎた。
葵は、自分の腕をぎゅっと抱いている。
-> decide

* decide
[cafe aoi_apron_side]
「……ねえ、どうする？」
葵が、不安そうに僕の顔をのぞきこんだ。
時雨堂は、まだ灯りがついている時間だ。
-> choice 2: stay / bookshop

# --- Staying: the photograph.

* stay
[cafe aoi_apron]
「もう少し、聞かせてくれないか」
そう言うと、葵は小さくうなずいて、
棚の奥から、古いアルバムを出した。
-> album

* album
[cafe aoi_apron]
「お父さんが撮った、お祭りの写真。
一枚だけ、三人で写ってるのがあるの」
葵が、色あせたページをめくる。
-> photo

* photo
[event_photo]
屋台の灯りの前に、浴衣の子どもが三人。
真ん中で笑っているのは、幼い葵だ。
その隣で、僕が照れくさそうにしている。
-> photo_boy

* photo_boy
[event_photo]
反対側に、少し背の高い男の子がいた。
狐のお面を頭の横にかけて、
空を指さして笑っている。
-> photo_sky

* photo_sky
[event_photo]
写真の空には、星がいくつも写っていた。
男の子が指さしているのは、丘のほうだ。
展望台の、小さな灯りが見える。
-> photo_look

* photo_look
[cafe aoi_apron_glad]
「これが遥くん。空ばっかり見てた」
僕は写真から、目が離せなかった。
この笑顔を、僕は知っている。
-> headache

* headache
[cafe]
こめかみの奥が、ずきんと痛んだ。
お囃子の音。雨の匂い。誰かの声。
写真の中の笑顔が、ぐらりと揺れる。
-> voice

* voice
[cafe]
「九時に、時計台の下で。約束だよ」
耳の奥で、幼い声がよみがえる。
それが誰の声なのか、わからない。
-> aoi_worry

* aoi_worry
[cafe aoi_apron]
「ちょっと、大丈夫？　顔、真っ青だよ」
「……ああ。少し、めまいがしただけだ」
葵が水の入ったグラスを差し出す。
-> aoi_knows

* aoi_knows
[cafe aoi_apron_glad]
「何か、思い出した？」
僕は首を振った。
葵は、なぜかほっとしたような顔をした。
-> aoi_called

* aoi_called
[cafe aoi_apron]
奥の厨房から、葵を呼ぶ声がした。
「お母さんだ。明日の仕込みがあるの」
葵はアルバムを閉じて、立ち上がる。
-> aoi_careful

* aoi_careful
[cafe aoi_apron]
「ねえ。夜は、一人で歩かないでね」
「子どもじゃないんだから」
「……十年前は、子どもだったでしょ」
-> outside

* outside
[arcade]
店を出ると、商店街は静まり返っていた。
濡れた路面に、街灯の明かりが映っている。
頭の中で、あの声がまだ響いていた。
-> where

* where
[arcade]
九時に、時計台の下で。
約束。誰と、何を約束したのだろう。
このまま帰る気には、なれなかった。
-> choice 3: home_box / river_walk / shrine_steps

# --- Home: the box of treasures.

* home_box
[room]
家に帰って、押し入れの奥を探った。
小さい頃のものは、全部しまってある。
古い菓子の缶が、いちばん奥にあった。
-> box_lid

* box_lid
[room]
ふたには、幼い字で「たからもの」。
これは、僕の字だ。
ゆっくりと、さびたふたを開ける。
-> box_inside

* box_inside
[room]
ビー玉。折れたクレヨン。蝉の抜け殻。
覚えがあるような、ないような物ばかり。
その底に、四つ折りの画用紙があった。
-> marble

* marble
[room]
ビー玉をひとつ、明かりにかざしてみる。
青いガラスの中で、光が揺れた。
誰かにもらった物だった気がする。
-> drawing

* drawing
[event_drawing]
広げると、クレヨンの絵だった。
時計台と、丘と、大きな星がひとつ。
その下に、手をつないだ三人の子ども。
-> drawing_words

* drawing_words
[event_drawing]
絵の隅に、鉛筆で字が書いてある。
「九じ　とけいだい　やくそく」
僕の字じゃない。
-> same_hand

* same_hand
[event_drawing]
はねの強い、右上がりの字。
あの封筒の「はるか」と、同じ字だった。
背中を、冷たいものが這い上がる。
-> fox

* fox
[event_drawing]
絵の端には、狐の顔も描かれていた。
そして、赤い鳥居。
神社の秋祭りの、夜の絵だ。
-> window_tower

* window_tower
[room]
窓の外に、遠く時計台が見える。
九時四十分。
絵の中の時計も、九時を指していた。
-> think_box

* think_box
[room]
十年前、僕は遥と約束をした。
たぶん、それは確かなことだ。
その約束を、僕はどうしたのだろう。
-> mother

* mother
[room]
階下で、母が台所を片づける音がする。
あの夜、母は僕を家から出さなかった。
どうして、それを覚えているのだろう。
-> phone

* phone
[room]
携帯が震えた。葵からのメッセージだ。
「ちゃんと帰った？　寄り道しないでよ」
返事を打とうとして、指が止まる。
-> cannot_sleep

* cannot_sleep
[room]
このまま眠れるはずがなかった。
絵を上着のポケットに入れて、
僕は、もう一度家を出ることにした。
-> door

* door
[room]
玄関で、靴ひもを結び直す。
鳥居の絵か。本が好きだった遥のことか。
どちらを確かめるべきだろう。
-> choice 9: shrine_steps / bookshop

# --- The bookshop owner.

* bookshop
[bookshop]
時雨堂の戸を開けると、鈴が鳴った。
古い紙と、インクの匂い。
天井まで、本がぎっしり積まれている。
-> owner_hello

* owner_hello
[bookshop owner_glad]
「いらっしゃい。……おや、君か」
奥の帳場で、主人が眼鏡を押し上げた。
膝の上には、読みかけの文庫本。
-> ask_haruka

* ask_haruka
[bookshop owner]
「水無瀬遥って子のこと、覚えてますか」
そう尋ねると、主人の手が止まった。
ページをめくる音が、途切れる。
-> owner_remembers

* owner_remembers
[bookshop owner]
「……忘れるものかね」
主人は本を閉じて、棚の一角を見た。
「あの子は、いつもあそこに座っていた」
-> star_shelf

* star_shelf
[bookshop]
そこは、天文の本が並ぶ棚だった。
床に座りこんで、図鑑を広げる男の子。
その姿が、ふっと目に浮かんだ気がした。
-> dream

* dream
[bookshop owner_glad]
「星の学者になるんだと言っていたよ。
丘の上の展望台が、町でいちばん
星がよく見えるんだと、得意そうにね」
-> atlas

* atlas
[bookshop owner]
「あの子が読んだ図鑑が、まだあるよ」
主人は、角のすり切れた本を抜いた。
表紙には、金色の星座が描かれている。
-> atlas_page

* atlas_page
[bookshop owner]
ページの間に、押し花のしおりが一枚。
主人はそれを見て、すぐに本を閉じた。
「……売り物じゃないんだ、これは」
-> mio_came

* mio_came
[bookshop owner]
「澪ちゃんも、この町に来ているね」
「知ってるんですか」
「昼間、店の前に立っていたよ」
-> postmark_ask

* postmark_ask
[bookshop owner]
「あの人に、遥から手紙が届いたんです。
消印は、この町の郵便局で、先週の日付」
主人の顔から、血の気が引いていく。
-> dropped

* dropped
[bookshop owner]
膝の文庫本が、ぱさりと床に落ちた。
主人は、それを拾おうともしない。
古い柱時計の振り子だけが、揺れている。
-> promise_words

* promise_words
[bookshop owner]
「……約束は、守らなきゃいけない」
主人は、誰に言うともなくつぶやいた。
「たとえ、どんなに遅くなってもね」
-> closing

* closing
[bookshop owner]
「今夜は、もう閉めるよ。すまないね」
それ以上、何を聞いても答えなかった。
主人の背中は、いつもより小さく見えた。
-> owner_hint

* owner_hint
[bookshop owner]
戸口まで来たとき、主人が言った。
「遥くんの下駄は、橋のたもとで見つかった。
……でも、あの子は星を見に行ったんだ」
-> after_shop

* after_shop
[arcade]
時雨堂を出ると、鈴の音が背中で鳴った。
主人は何かを知っている。
けれど、それが何なのかはわからない。
-> after_shop2

* after_shop2
[arcade]
橋。神社。それに、丘へ登る道のある駅。
この町の夜は狭いのに、
どこへ行けばいいのか、わからなかった。
-> choice 11: river_walk / shrine_steps / station

# --- The bridge where the sandal was found.

* river_walk
[river]
川沿いの道を、上流へ向かって歩く。
雨上がりの川は、水かさが増している。
黒い水が、低い音を立てて流れていく。
-> bridge_walk

* bridge_walk
[river]
やがて、月待橋が見えてきた。
古い木の欄干に、月の光が落ちている。
雲が切れて、川面に月が浮かんだ。
-> old_bridge

* old_bridge
[river]
月待橋は、町でいちばん古い木の橋だ。
月の出を待って渡ると、願いがかなう。
子どもの頃、そんな話を信じていた。
-> bridge

* bridge
[river]
月待橋の真ん中で、足を止めた。
十年前、遥がいなくなった夜の橋。
欄干の向こうで、川が鳴っている。
-> flowers

* flowers
[river]
欄干の柱に、白い菊が結ばれていた。
花びらはまだ、しおれていない。
誰かが、今日ここへ来たのだ。
-> flowers_who

* flowers_who
[river]
澪さんだろうか。
十年ぶりに帰ってきた町で、
彼女は真っ先に、ここへ来たのだろう。
-> rain_memory

* rain_memory
[river]
欄干に手をかけて、川をのぞきこむ。
その瞬間、耳の奥で雨の音がした。
叩きつけるような、秋祭りの夜の嵐。
-> shout

* shout
[river]
誰かが、大声で名前を呼んでいる。
懐中電灯の光が、いくつも川面を走る。
大人たちの、泣きそうな声。
-> grip

* grip
[river]
僕は、欄干を強く握りしめていた。
指の関節が、白くなっている。
今のは、十年前の夜の記憶なのか。
-> calm

* calm
[river]
深く息を吸うと、雨の音は消えた。
目の前には、静かな夜の川があるだけ。
月が、何事もなかったように揺れている。
-> sandal

* sandal
[river]
橋のたもとの、草の茂った岸辺。
下駄が見つかったのは、あのあたりだ。
暗くて、水際までは見えない。
-> not_river

* not_river
[river]
この川で、遥はいなくなった。
町の誰もが、そう信じている。
なのに、どうしてだろう。何かが違う。
-> two_lights

* two_lights
[river]
顔を上げると、灯りがふたつ見えた。
丘のふもとの、神社の石灯籠の火。
そして駅のほうで揺れる、橙色の灯り。
-> lights_choose

* lights_choose
[river]
どちらの灯りも、僕を呼んでいるようだ。
菊の花びらが一枚、風に舞って、
暗い川へ落ちていった。
-> choice 12: shrine_steps / station

# --- The shrine: the boy in the yukata.

* shrine_steps
[shrine]
神社の長い石段を、一段ずつ上る。
両側の杉が、夜風にざわめいている。
石灯籠の火が、足元を照らしていた。
-> precinct

* precinct
[shrine]
境内には、祭りの櫓が組まれていた。
まだ誰もいない、夜の神社。
鈴の緒が、風もないのに小さく揺れる。
-> boy_sits

* boy_sits
[shrine boy]
拝殿の階段に、男の子が腰かけていた。
紺色の浴衣に、素足の下駄。
頭の横には、狐のお面。
-> boy_voice

* boy_voice
[shrine boy]
「ねえ、まだ来ないの？」
男の子は、膝を抱えたまま言った。
拗ねたような、寂しそうな声だった。
-> boy_waiting

* boy_waiting
[shrine boy]
「ずっと待ってるのに。九時の約束。
星、いっしょに見るって言ったよね」
その声に、聞き覚えがあった。
-> who_are_you

* who_are_you
[shrine boy]
「君は……誰なんだ」
「ゆうべも、ちゃんと見てたよ。駅のとこ」
男の子は、きょとんと首をかしげる。
-> forgot

* forgot
[shrine boy_smile]
「忘れちゃったの？」
男の子は笑って、空を指さした。
その仕草を、僕はどこかで知っていた。
-> cold_feet

* cold_feet
[shrine boy]
素足の指先が、寒さで赤くなっている。
浴衣の裾は、なぜか濡れていた。
雨は、もうとっくに上がったのに。
-> step_closer

* step_closer
[shrine boy]
僕は一歩、近づこうとした。
けれど足が、石畳に縫いとめられたように
どうしても前へ出ない。
-> boy_asks

* boy_asks
[shrine boy_glad]
「じゃあね、思い出したら来てよ。
時計台の下で、待ってるから」
男の子は、ひょいと立ち上がった。
-> boy_runs

* boy_runs
[shrine boy]
下駄の音が、からん、と一度だけ鳴る。
男の子は、杉の木立の奥へ駆けていく。
浴衣の白い帯が、闇に揺れた。
-> boy_gone

* boy_gone
[shrine]
「待って！」
追いかけて、杉の裏へ回りこむ。
そこには、誰もいなかった。
-> wet_stone

* wet_stone
[shrine]
男の子が座っていた階段に触れる。
石が、ひんやりと濡れていた。
小さな水たまりに、灯籠の火が映る。
-> shaking

* shaking
[shrine]
気づくと、膝が震えていた。
寒さのせいではなかった。
あの子は、僕を待っていると言った。
-> name_it

* name_it
[shrine]
遥。
声には出さずに、その名前を呼んだ。
杉の梢で、夜の鳥が一声鳴いた。
-> to_tower

* to_tower
[shrine]
時計台の下で、待ってる。
その言葉に背中を押されるように、
僕は石段を駆け下りた。
-> tower_square

* tower_square
[arcade]
人気のない商店街を抜けて、広場へ急ぐ。
シャッターに、僕の足音がこだまする。
吐く息が、白く流れていった。
-> square

# --- The station: what the attendant saw.

* station
[station_lantern]
駅へ向かうと、ホームに灯りが見えた。
手提げのランタンの、橙色の灯り。
ゆうべと同じ場所で、同じように揺れている。
-> attendant

* attendant
[station attendant]
ホームの端に、駅員の帽子の老人がいた。
ランタンを提げて、丘のほうを見ている。
僕に気づくと、帽子のつばに触れた。
-> attendant_hello

* attendant_hello
[station attendant_glad]
「ゆうべも、この灯りを見上げていた子だね」
「……こんな時間に、何をしてるんですか」
「灯りの番さ。長年の癖でね」
-> attendant_bench

* attendant_bench
[station attendant_glad]
老人は、ランタンの火を少し大きくした。
ホームの古いベンチが、照らし出される。
「座るかい。少し、昔話をしよう」
-> attendant_ten

* attendant_ten
[station attendant]
「十年前まで、わしはここの駅員だった。
あの秋祭りの夜も、ここにいたよ」
老人の声は、ひどく静かだった。
-> attendant_boy

* attendant_boy
[station attendant]
「降りしきる雨の中を、浴衣の男の子が
一人、このホームの脇を走っていった。
狐のお面を、頭につけてね」
-> attendant_path

* attendant_path
[station attendant]
「駅の裏から、丘へ登る道があるだろう。
あの子は、そっちへ行こうとしていた。
呼び止めて、どこへ行くのか聞いた」
-> attendant_promise

* attendant_promise
[station attendant]
「約束があるんだ、とあの子は言った。
一人でも行く、と。
嵐がひどくなるから帰れと、何度も言った」
-> attendant_lantern

* attendant_lantern
[station attendant]
「止められなかった。
せめてと思って、ランタンを一つ、
持たせてやった」
-> attendant_river

* attendant_river
[station attendant]
「町の者は、あの子は川に流されたと、
そう言う。下駄が橋で見つかったからね。
だが、あの子が向かったのは、丘だった」
-> attendant_police

* attendant_police
[station attendant]
「警察にも、そう話したよ。
けれど丘の上には、何もなかった。
それきり、誰もわしの話を聞かない」
-> attendant_kept

* attendant_kept
[station attendant]
「わしは、その年のうちに駅をやめた。
この駅も、それから無人駅になった。
けれど、夜になると足が向いてしまう」
-> attendant_light

* attendant_light
[station attendant]
「だから、ここで灯りをともしている。
あの子が丘から下りてくるとき、
真っ暗じゃ、道に迷うだろう」
-> attendant_eyes

* attendant_eyes
[station attendant_glad]
老人は、そう言って小さく笑った。
その目は、少しも笑っていなかった。
十年、彼はここに立ち続けたのだ。
-> attendant_mio

* attendant_mio
[station attendant]
「あの子の姉さんが、帰ってきているね。
さっき、時計台の広場へ歩いていったよ。
昔と同じ、まっすぐな背中で」
-> attendant_go

* attendant_go
[station attendant_glad]
「行っておあげ。あの子を待つのは、
わしだけじゃないんだ」
ランタンの火が、小さくはぜた。
-> station_leave

* station_leave
[station_lantern]
ホームを降りて、振り返る。
老人は、また丘のほうを向いていた。
あの灯りは、十年前から消えていない。
-> station_road

* station_road
[arcade]
駅前から、商店街へ抜ける。
遥は、約束があると言って丘へ向かった。
誰との約束だったのか。僕は、もう――
-> square

# --- Under the clock tower, Mio.

* square
[square mio]
時計台の広場に、人影があった。
止まった時計の真下に、濃紺のコート。
長い黒髪が、夜風に流れている。
-> mio_turns

* mio_turns
[square mio_surprised]
足音に気づいて、彼女が振り向いた。
「……ああ、君ね」
少しだけ、驚いたような顔をした。
-> mio_name

* mio_name
[square mio]
「ちゃんと名乗ってなかったわね。
水無瀬澪。遥の、姉です」
そう言って、彼女は小さく頭を下げた。
-> mio_knew

* mio_knew
[square mio_glad]
「君のことは、知ってるの。
遥がいつも話してた、川向こうの子。
泣き虫で、いちばんの友だちだって」
-> mio_letter

* mio_letter
[square mio]
彼女は、コートのポケットから
あの古びた封筒を取り出した。
「読んでみて。隠すことでもないから」
-> letter_text

* letter_text
[event_letter]
中には、罫線の便せんが一枚。
鉛筆の、はねの強い右上がりの字。
僕は、街灯の光にかざして読んだ。
-> letter_body

* letter_body
[event_letter]
「おねえちゃんへ。
じゅうねんたったら、おかのうえの
てんぼうだいで、はこをあけてね」
-> letter_body2

* letter_body2
[event_letter]
「ぼくと、ともだちのたからものが
はいってます。やくそくだよ。
はるか」
-> mio_ten

* mio_ten
[square mio]
「十年前に消えた弟から、先週届いたの。
この町の消印で。
誰かが、十年間持っていたのよ」
-> mio_why

* mio_why
[square mio]
「誰が、どうして今になって出したのか。
それを知りたくて、帰ってきたの。
もう二度と来ないつもりだった町に」
-> mio_night

* mio_night
[square mio]
澪さんは、時計台を見上げた。
「あの夜、遥は誰かと約束をしてたの。
九時に、ここで」
-> my_chest

* my_chest
[square]
心臓が、大きく跳ねた。
思わず、上着の胸元を握りしめる。
九時に、ここで。その言葉が、耳に残る。
-> mio_looks

* mio_looks
[square mio]
「その誰かが来ていたら、あの子は
一人で嵐の中へ行かなかった。
ずっと、そう思ってきた」
-> mio_soft

* mio_soft
[square mio]
「責めたいわけじゃないの。
ただ、あの夜のことを知りたいだけ。
……ごめんね、急にこんな話をして」
-> cannot_say

* cannot_say
[square]
僕は、何も答えられなかった。
喉の奥で、言葉が凍りついている。
その誰かは、たぶん――
-> mio_tomorrow

* mio_tomorrow
[square mio]
「明日、時雨堂へ行ってみるわ。
あそこのご主人なら、何か知っていそう」
澪さんは、封筒を大事そうにしまった。
-> mio_go

* mio_go
[square mio_glad]
「おやすみなさい。風邪、ひかないでね」
濃紺のコートが、夜に遠ざかっていく。
その背中は、ひどく細く見えた。
-> stopped

* stopped
[square]
ひとり残された広場で、時計を見上げる。
九時四十分。
あの針は、十年前から僕を待っていた。
-> fin

# The last words stand on the scene before the save question.
* fin
[square]
-> end
