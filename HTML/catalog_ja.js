// 日本語.
(function(root) {
'use strict';
var catalog = {
  tag : 'ja',
  name : '日本語',
  messages : {
    'page.title' : 'Kestrova LQ-5810A セットアップ',
    'page.noBridge' :
        'このページは Launara プログラムのセットアップウィザードで、プログラムの中でのみ動作します。',
    'header.title' : 'カメラのセットアップ',
    'language.label' : '言語',
    'steps.label' : 'セットアップの手順',
    'steps.search' : '検索',
    'steps.login' : 'パスワード',
    'steps.wifi' : 'Wi-Fi',
    'steps.address' : 'アドレス',
    'steps.apply' : '適用',
    'steps.done' : '完了',

    'common.back' : '戻る',
    'common.next' : '次へ',
    'common.optional' : '(任意)',
    'common.sentences' : '{first}{second}',

    'error.noBridge' : 'このページは Launara プログラムの中でのみ動作します。',
    'error.failed' : 'プログラムが要求を実行できませんでした ({detail})。',
    'error.unexpected' : 'プログラムから予期しない応答がありました (ステータス {status})。',
    'error.unexpectedMessage' : 'プログラムから予期しない応答がありました (ステータス {status}: {message})。',
    'error.noAnswer' : 'プログラムから応答がありません。もう一度お試しください。',

    'camera.named' : '「{label}」({ip})',
    'camera.unnamed' : '(名前なし、{ip})',
    'camera.noName' : '(名前なし)',
    'camera.detail' : 'アドレス {ip}  \u00b7  MAC {mac}',
    'camera.network' : 'マスク {mask}  \u00b7  ゲートウェイ {gateway}',
    'camera.sharesAddress' : 'この一覧に同じアドレスのカメラがほかにもあります。',

    'search.title' : 'カメラの検索',
    'search.intro' :
        'カメラの電源を入れ、このコンピューターと同じネットワークにつないでから検索してください。検索には約{duration}かかります。',
    'search.legend' : '見つかったカメラ: セットアップするカメラを選んでください',
    'search.emptyTitle' : '応答したカメラはありません。',
    'search.emptyCheck' : '次の点を確認してください。',
    'search.emptyPower' : 'カメラに電源が入っている (ランプが点灯している)。',
    'search.emptyCable' : 'ネットワークケーブルが両端とも差し込まれている。',
    'search.emptyNetwork' :
        'このコンピューターがカメラと同じネットワーク (同じスイッチまたはルーター) にある。',
    'search.button' : 'カメラを検索',
    'search.again' : '再検索',
    'search.searching' : '検索中\u2026 (約{duration})',
    'search.failed' : '検索に失敗しました (ステータス {status})。',
    'search.found' : {other : 'カメラが{count}台見つかりました。'},
    'search.chooseFirst' : '先にカメラを選んでください。',
    'search.reachedInstead' :
        'このままでは、同じアドレスで一覧の先に表示されているカメラ{camera}にログインすることになります。先にそちらをセットアップして (新しいアドレスが付きます)、もう一度検索するか、「複数台をセットアップ\u2026」でまとめてセットアップしてください。',

    'login.title' : 'ログインと新しいパスワードの設定',
    'login.lead' : 'カメラ{camera}。現在のログイン情報と、新しく設定するパスワードを入力してください。',
    'login.user' : 'ユーザー名',
    'login.password' : '現在のパスワード',
    'login.newPassword' : '新しいパスワード',
    'login.newPasswordHint' : '最大{max}文字。A\u2013Z 以外の文字は2文字以上に数えます。',
    'login.newPassword2' : '新しいパスワード (確認)',
    'login.keep' : '新しいパスワードのまま進む',
    'login.submit' : 'パスワードを変更',
    'login.changedBefore' :
        'パスワードを変更しました。もう一度変更するには、新しいパスワードを現在のパスワードとして入力してください。',
    'login.noUser' : 'ユーザー名を入力してください。',
    'login.working' : 'ログインしてパスワードを変更しています\u2026',
    'login.refused' : 'カメラがこのユーザー名またはパスワードを拒否しました。',
    'login.noAnswer' :
        'カメラが {ip} で応答しませんでした。ネットワークから外れたか、アドレスが変わった可能性があります。' +
            '戻ってもう一度検索してください。',
    'login.busy' :
        'カメラは他の接続で混み合っていて、今はログインを受け付けませんでした。少し待ってからもう一度お試しください。',
    'login.tooLong' : 'カメラが保存できるのは最大{max}バイトです。このパスワードは長すぎます。',
    'login.notTaken' :
        'ログインはできましたが、カメラは新しいパスワードを受け付けませんでした。このユーザー名の' +
            'アカウントがない (大文字と小文字は区別されます) か、変更が拒否されました。',

    'password.empty' : '新しいパスワードを入力してください。',
    'password.tooLongChars' : '長すぎます: {count}文字です。カメラが保存できるのは最大{max}文字です。',
    'password.tooLongBytes' :
        '長すぎます: {count}バイトです。カメラが保存できるのは最大{max}バイトです (A\u2013Z 以外の文字は2バイト以上)。',
    'password.mismatch' : '2つの新しいパスワードが一致しません。',

    'wifi.title' : 'Wi-Fi ネットワークの選択',
    'wifi.lead' :
        'カメラ{camera}が検出したネットワークです。有線だけで使うカメラでは、この手順をスキップしてください。',
    'wifi.legend' : 'ネットワーク',
    'wifi.refresh' : '一覧を更新',
    'wifi.skip' : 'Wi-Fi を使わない',
    'wifi.submit' : 'このネットワークを使う',
    'wifi.reading' : 'カメラが検出したネットワークを問い合わせています\u2026',
    'wifi.none' :
        'カメラが Wi-Fi ネットワークを検出できません。アクセスポイントに近づけて一覧を更新するか、Wi-Fi を使わずに進んでください。',
    'wifi.partUnread' : '一覧の一部を読み取れませんでした。',
    'wifi.loginRefused' : 'カメラがログインを拒否しました。戻ってパスワードをもう一度入力してください。',
    'wifi.listUnread' :
        'カメラの一覧を読み取れませんでした。カメラが応答しなかったか、{ip} に見当たりません。一覧を更新するか、Wi-Fi を使わずに進んでください。',
    'wifi.busy' :
        'カメラは他の接続で混み合っていて、一覧を読むためのログインを受け付けませんでした。少し待ってから一覧を更新してください。',
    'wifi.noName' : '(名前のないネットワーク)',
    'wifi.detail' : '{security}  \u00b7  {rule}',
    'wifi.security.0' : 'オープン',
    'wifi.security.1' : 'WEP',
    'wifi.security.2' : 'WPA-PSK',
    'wifi.security.3' : 'WPA-Enterprise',
    'wifi.security.4' : 'WPA2-PSK',
    'wifi.security.other' : 'セキュリティモード {mode}',
    'wifi.keyOf' : '「{name}」のキー',
    'wifi.keyOfUnnamed' : '名前のないネットワークのキー',
    'wifi.chooseOrSkip' : 'ネットワークを選ぶか、Wi-Fi を使わずに進んでください。',
    'wifi.checking' : 'ネットワークとキーを確認しています\u2026',
    'wifi.notListed' : 'このネットワークはカメラの一覧にもうありません。一覧を更新してください。',
    'wifi.keyRefused' : 'キーがこのネットワークに合いません: {rule}',

    'key.any' : 'キーの長さは自由です (なしも可)。',
    'key.upTo' : 'キーは最大{max}文字です (なしも可)。',
    'key.range' : 'キーは{min}\u301c{max}文字です。',
    'key.tooShortChars' : {other : 'キーが短すぎます: {count}文字です。{min}文字以上必要です。'},
    'key.tooShortBytes' : {
      other :
          'キーが短すぎます: {count}バイトです (A\u2013Z 以外の文字は2バイト以上)。{min}バイト以上必要です。',
    },
    'key.tooLongChars' : 'キーが長すぎます: {count}文字です。最大{max}文字までです。',
    'key.tooLongBytes' :
        'キーが長すぎます: {count}バイトです (A\u2013Z 以外の文字は2バイト以上)。最大{max}バイトまでです。',

    'address.title' : 'アドレスの設定',
    'address.legend' : 'カメラ{camera}のアドレスの取得方法',
    'address.dhcp' : 'ネットワークから自動で取得 (DHCP)',
    'address.fixed' : '固定アドレス',
    'address.ip' : 'アドレス',
    'address.mask' : 'サブネットマスク',
    'address.gateway' : 'デフォルトゲートウェイ',
    'address.dns1' : 'DNS サーバー 1',
    'address.dns2' : 'DNS サーバー 2',
    'address.dhcpNote' : 'カメラはアドレス、マスク、ゲートウェイ、DNS サーバーをネットワークから取得します。',
    'address.submit' : '設定を適用',
    'address.notDotted' : '0\u301c255の数字4つをドットで区切って入力してください (例: 192.168.1.64)。',
    'address.noIp' : 'カメラの新しいアドレスを入力してください。',
    'address.noMask' : 'サブネットマスクを入力してください。',
    'address.badMask' :
        'サブネットマスクではありません。1が続いた後に0が続く形にしてください (例: 255.255.255.0)。',
    'address.wholeSubnet' :
        'このアドレスはサブネット全体またはブロードキャストを表します。別のアドレスを選んでください。',
    'address.isComputer' : 'これはこのコンピューター自身のアドレスです。カメラには別のアドレスが必要です。',
    'address.isGateway' : 'これはゲートウェイのアドレスです。カメラには別のアドレスが必要です。',
    'address.loopback' :
        '127 で始まるアドレスは各機器の内部でしか使えません (ループバック)。別のアドレスを選んでください。',
    'address.multicast' :
        '224\u301c239 のアドレスはマルチキャスト用で、1台のカメラには使えません。別のアドレスを選んでください。',
    'address.reserved' :
        '0 で始まるアドレスと 240 以上のアドレスは予約済みです。別のアドレスを選んでください。',
    'address.linkLocal' :
        '169.254 で始まるアドレスは、アドレスを取得できなかった機器用です。別のアドレスを選んでください。',
    'address.gatewayOutside' :
        'ゲートウェイはカメラと同じサブネットにある必要があります。アドレスとサブネットマスクを確認してください。',

    'apply.title' : '設定を適用しています',
    'apply.address' : 'アドレスの変更',
    'apply.found' : 'カメラの再検出',
    'apply.written' : 'カメラへの設定の書き込み',
    'apply.back' : 'アドレスに戻る',
    'apply.backWifi' : 'Wi-Fi に戻る',
    'apply.changing' : 'アドレスを変更しています。その後カメラをもう一度検索します (約{duration})\u2026',
    'apply.writing' : 'カメラに設定を書き込んでいます\u2026',
    'apply.accepted' : '受け付けられました',
    'apply.refused' : '拒否されました',
    'apply.refusedCode' : '拒否されました (エラーコード {code})',
    'apply.refusedNoCode' :
        'カメラがアドレスの変更を拒否しました。設定を確認するか、カメラが一覧から消えた場合はもう一度検索してください。',
    'apply.refusedWhy' : 'カメラがアドレスの変更を拒否しました: {reason}。設定を確認するか、' +
                             'カメラが一覧から消えた場合はもう一度検索してください。',
    'apply.cameraGone' :
        'カメラが見つかりません。この MAC アドレスのカメラが応答しませんでした。電源とケーブルを確認してから、もう一度検索してください。',
    'apply.foundAt' : '{ip} で検出',
    'apply.notFound' : '新しい一覧にありません',
    'apply.late' :
        '{duration}たってもカメラから応答がありません。メッセージボックスが開いていれば閉じてください。' +
            'そうでなければ、もう一度検索してカメラの現在の状態を確認してください。',
    'apply.outcome.loginRefused' :
        'アドレスの変更後、カメラがログインを拒否したため、設定は書き込まれませんでした。' +
            'もう一度検索して、パスワードの手順からやり直してください。',
    'apply.outcome.notFound' :
        'アドレスの変更後にカメラが見つからなかったため、設定は書き込まれませんでした。' +
            'もう一度検索して、新しいアドレスのカメラを探してください。',
    'apply.outcome.keyRule' :
        '先に受け付けられた Wi-Fi キーが、ネットワークの条件に合わなくなりました (その後カメラの' +
            '一覧が変わりました)。ネットワークを選び直してください。',
    'apply.outcome.writeRefused' :
        'カメラが設定の書き込みを拒否しました。エラーコードはプログラムのメッセージボックスに表示されています。',

    'done.title' : 'カメラのセットアップ完了',
    'done.close' : '閉じる',
    'done.another' : '別のカメラをセットアップ',
    'summary.camera' : 'カメラ',
    'summary.mac' : 'MAC',
    'summary.address' : 'アドレス',
    'summary.dhcp' : '自動 (DHCP)',
    'summary.dhcpNow' : '自動 (DHCP)、現在は {ip}',
    'summary.reports' : '{ip} (カメラが現在報告しているアドレス: {found})',
    'summary.maskGateway' : 'マスク、ゲートウェイ',
    'summary.maskGatewayValue' : '{mask}、{gateway}',
    'summary.dns' : 'DNS サーバー',
    'summary.none' : 'なし',
    'summary.password' : 'パスワード',
    'summary.passwordChanged' : '変更済み (表示しません)',
    'summary.passwordUnchanged' : '変更なし',
    'summary.wifi' : 'Wi-Fi',
    'summary.wifiNone' : 'なし',
    'summary.wifiUnnamed' : '名前のないネットワーク',
    'summary.wifiNotChosen' : 'このカメラでは選択なし',
    'summary.wifiJoins' : 'カメラは入力されたキー (表示しません) でこのネットワークに接続します。',
    'summary.wifiEarlier' :
        'プログラムは最後に受け付けたネットワーク「{name}」をアドレスの変更のたびに送ります。' +
            'そのため、このカメラの一覧にそのネットワークがあれば、キーと一緒にこのカメラにも設定されています。',
    'summary.wifiEmpty' :
        'まだネットワークが受け付けられていないため、カメラには無線の設定が空のままアドレスの設定が送られました。',

    'batch.batchStart' : '複数台をセットアップ\u2026',
    'batch.cameraNamed' : '「{label}」({mac})',
    'batch.cameraUnnamed' : '(名前なし) ({mac})',
    'batch.cameraCount' : {other : '{count}台'},
    'batch.chooseTitle' : 'カメラの選択',
    'batch.chooseLead' :
        'ここで選んだカメラには、同じログイン情報、新しいパスワード、Wi-Fi ネットワークと、それぞれ別の' +
            'アドレスを設定します。同じアドレスのカメラは MAC アドレスと名前で区別します。',
    'batch.chooseLegend' : '見つかったカメラ',
    'batch.chooseAll' : 'すべてのカメラ',
    'batch.sharesAddress' : {other : '一覧のほかの{count}台と同じアドレスです。'},
    'batch.chooseNone' : 'カメラを1台以上選んでください。',
    'batch.planTitle' : '全台共通の設定',
    'batch.planLead' : {
      other :
          '選択した{count}台のカメラが対象です。設定内容を表で確認して開始するまで、カメラは変更されません。',
    },
    'batch.loginLegend' : 'ログイン (全台共通)',
    'batch.wifiLegend' : 'Wi-Fi',
    'batch.wifiNone' : 'Wi-Fi なし (有線のみ)',
    'batch.wifiJoin' : '1つのネットワークに接続',
    'batch.wifiRead' : 'カメラが検出したネットワークを読み込む',
    'batch.wifiReading' : 'カメラが検出したネットワークを問い合わせています\u2026',
    'batch.wifiReadFirst' : '先にネットワークを読み込んでから選んでください。',
    'batch.wifiNoNetworks' : 'カメラが Wi-Fi ネットワークを検出できません。',
    'batch.wifiLoginRefused' : 'カメラがこのユーザー名またはパスワードを拒否しました。',
    'batch.wifiNoList' : '選択したカメラのどれからもネットワークの一覧が返りませんでした。',
    'batch.wifiChooseOne' : 'ネットワークを1つ選ぶか、「Wi-Fi なし (有線のみ)」を選んでください。',
    'batch.wifiEarlier' :
        'プログラムは先に受け付けたネットワーク「{name}」を保持しており、アドレスの変更のたびに送ります。' +
            'そのため、これらのカメラにも設定されます。有線のみにするには、プログラムを起動し直してください。',
    'batch.addressLegend' : 'アドレス',
    'batch.modeRange' : '固定アドレス (先頭のアドレスから順に)',
    'batch.modeFile' : '固定アドレス (CSV ファイルから)',
    'batch.firstAddress' : '先頭のアドレス',
    'batch.dhcpNote' : '各カメラはアドレス、マスク、ゲートウェイ、DNS サーバーをネットワークから取得します。',
    'batch.file' : 'アドレスファイル (CSV)',
    'batch.fileHint' :
        '1行に1台: MAC、アドレス、必要ならマスク、ゲートウェイ、DNS 1、DNS 2。空の欄にはフォームの値を' +
            '使います。アドレスに DHCP と書くと、そのカメラはネットワークから取得します。',
    'batch.noFile' : 'アドレスファイルを選んでください。',
    'batch.fileErrors' : 'ファイルにエラーがあります。修正してから選び直してください。',
    'batch.fileUnreadable' : 'ファイルを読み込めませんでした。',
    'batch.fileTooLarge' :
        'このファイルは {max} を超えています。数千台分のアドレスファイルよりはるかに大きいので、正しいファイルを選んでください。',
    'batch.lineError' : '{line}行目: {error}',
    'batch.csv.quote' : '引用符が閉じていません。',
    'batch.csv.columns' : {
      other :
          '項目が{count}個あります。2\u301c6個 (MAC、アドレス、マスク、ゲートウェイ、DNS 1、DNS 2) にしてください。',
    },
    'batch.csv.mac' : '「{value}」は MAC アドレスではありません。',
    'batch.csv.notListed' : 'MAC {value} のカメラは検索で見つかりませんでした。',
    'batch.csv.notChosen' : 'MAC {value} のカメラは選択されていません。',
    'batch.csv.duplicateMac' : 'MAC {value} はすでに{other}行目にあります。',
    'batch.csv.duplicateAddress' : 'アドレス {value} はすでに{other}行目にあります。',
    'batch.csv.addressInUse' : 'アドレス {value} はカメラ{camera}のものです。',
    'batch.csv.badIp' : '「{value}」はカメラに使えるアドレスではありません。',
    'batch.csv.badMask' : '「{value}」はサブネットマスクではありません。',
    'batch.csv.badGateway' : 'ゲートウェイ「{value}」は有効な IPv4 アドレスではありません。',
    'batch.csv.badDns1' : 'DNS 1「{value}」は有効な IPv4 アドレスではありません。',
    'batch.csv.badDns2' : 'DNS 2「{value}」は有効な IPv4 アドレスではありません。',
    'batch.csv.refused' : '「{value}」: {reason}',
    'batch.csv.missing' : '選択した MAC {value} のカメラの行がファイルにありません。',
    'batch.rangeExhausted' : {
      by : 'got',
      other : '{value} 以降のサブネットには、{cameras}に対して空きアドレスが{got}個しかありません。',
    },
    'batch.review' : '設定内容を表示',
    'batch.reviewTitle' : '設定内容の確認',
    'batch.reviewLeadWifi' : {
      other :
          '{count}台を順に処理します: 「{user}」でログインし、新しいパスワード (表示しません) を設定し、' +
              '「{network}」に接続します (キーは表示しません)。',
    },
    'batch.reviewLeadNoWifi' : {
      other :
          '{count}台を順に処理します: 「{user}」でログインし、新しいパスワード (表示しません) を設定します。Wi-Fi なし。',
    },
    'batch.reviewCaption' : '各カメラの設定内容',
    'batch.sameForAll' : 'すべてのカメラ: {values}。',
    'batch.same.mask' : 'マスク {value}',
    'batch.same.gateway' : 'ゲートウェイ {value}',
    'batch.same.dns' : 'DNS {value}',
    'batch.reviewTime' : '1台ごとに検索で約{each}かかり、全体では約{duration}です。',
    'batch.go' : {other : '{count}台をセットアップ'},
    'batch.column.camera' : 'カメラ',
    'batch.column.mac' : 'MAC',
    'batch.column.now' : '現在のアドレス',
    'batch.column.address' : '新しいアドレス',
    'batch.column.current' : 'アドレス',
    'batch.column.mask' : 'マスク',
    'batch.column.gateway' : 'ゲートウェイ',
    'batch.column.dns' : 'DNS',
    'batch.column.wifi' : 'Wi-Fi',
    'batch.column.step' : '状態',
    'batch.column.message' : 'メッセージ',
    'batch.runTitle' : 'カメラをセットアップしています',
    'batch.doneTitle' : '一括セットアップ完了',
    'batch.stoppedTitle' : '一括セットアップを停止しました',
    'batch.abortedTitle' : '一括セットアップを開始できませんでした',
    'batch.runCaption' : '各カメラの状態',
    'batch.progress' : {other : '{count}台中{done}台完了'},
    'batch.progressFailed' : {other : '{count}台中{done}台完了、{failed}台失敗'},
    'batch.progressLeft' : '{progress}  \u00b7  残り約{duration}',
    'batch.stopping' : 'このカメラの後で停止します\u2026',
    'batch.summary' : '{done}台完了、{failed}台失敗。',
    'batch.summaryStopped' : '{done}台完了、{failed}台失敗、{stopped}台未開始。',
    'batch.waitingLong' :
        'カメラの応答が遅れています。プログラムのメッセージボックスが開いていれば閉じてください。',
    'batch.stop' : 'このカメラの後で停止',
    'batch.save' : '結果を保存\u2026',
    'batch.finish' : '検索に戻る',
    'batch.step.waiting' : '待機中',
    'batch.step.address' : 'アドレス',
    'batch.step.wifi' : 'Wi-Fi',
    'batch.step.password' : 'パスワード',
    'batch.step.done' : '完了',
    'batch.step.failed' : '失敗',
    'batch.step.stopped' : '未開始',
    'batch.wifi.notReached' : '未実施',
    'batch.wifi.joined' : '接続済み',
    'batch.wifi.none' : 'なし',
    'batch.wifi.failed' : '失敗',
    'batch.ok' : 'セットアップ完了。',
    'batch.problem.addressRefused' : 'アドレスの変更が拒否されました: {reason}。',
    'batch.problem.cameraGone' : 'カメラが見つかりません。この MAC アドレスのカメラが応答しませんでした。',
    'batch.problem.writeLoginRefused' :
        'アドレスの変更後、カメラがログインを拒否したため、設定は書き込まれませんでした。',
    'batch.problem.writeNotFound' :
        'アドレスの変更後にカメラが見つからなかったため、設定は書き込まれませんでした。',
    'batch.problem.writeKeyRule' :
        'Wi-Fi キーがネットワークの条件に合わないため、設定は書き込まれませんでした。',
    'batch.problem.writeRefused' :
        'カメラが設定の書き込みを拒否しました (エラーコードはプログラムが表示しました)。',
    'batch.problem.writeUnexpected' : '設定の書き込み: 予期しない応答です ({status}: {message})。',
    'batch.problem.passwordRefused' :
        'カメラがユーザー名またはパスワードを拒否しました。パスワードは変更されていません。',
    'batch.problem.passwordNoAnswer' :
        'カメラが新しいアドレスで応答しませんでした。パスワードは変更されていません。',
    'batch.problem.passwordBusy' :
        'カメラは他の接続で混み合っていて、ログインを受け付けませんでした。パスワードは変更されてい' +
            'ません。少し待ってからこのカメラをもう一度お試しください。',
    'batch.problem.passwordTooLong' :
        '新しいパスワードがカメラに保存できる長さを超えています。パスワードは変更されていません。',
    'batch.problem.passwordNotTaken' :
        'カメラは新しいパスワードを受け付けませんでした (このユーザー名のアカウントがないか、書き込みが拒否されました)。',
    'batch.problem.passwordSilent' : 'パスワードの変更: プログラムから応答がありません。',
    'batch.problem.passwordUnexpected' : 'パスワードの変更: 予期しない応答です ({status})。',
    'batch.problem.notFoundAgain' : 'アドレスの変更後にカメラが見つかりませんでした。',
    'batch.problem.addressShared' :
        '新しいアドレス {address} はカメラ{camera}のアドレスでもあるため、パスワードは変更しませんでした。',
    'batch.problem.noAnswer' : 'プログラムから応答がありません。',
    'batch.problem.store' : 'プログラムがログイン情報を受け付けませんでした (ステータス {status})。',
    'batch.problem.wifiNotSeen' :
        'カメラがネットワーク「{name}」を検出できなくなりました。何も変更していません。',
    'batch.problem.wifiRefused' :
        'プログラムがネットワークとキーを受け付けませんでした (ステータス {status})。何も変更していません。',
    'batch.problem.wifiLoginRefused' :
        'カメラがこのユーザー名またはパスワードを拒否しました。何も変更していません。',
    'batch.problem.wifiNoList' :
        '選択したカメラのどれからもネットワークの一覧が返りませんでした。何も変更していません。',

    'program.success' : '成功',
    'program.ssidNotListed' : 'ネットワークがカメラの一覧にありません',
    'program.keyLength' : 'キーの長さがネットワークに合いません',
    'program.deviceNotFound' : 'カメラが見つかりません',
    'program.devicePassword' : 'ユーザー名またはパスワードが違います',
    'program.wifiWriteFailed' : 'カメラが設定を拒否しました',

    'discovery.1' : 'デバイス検索コンポーネントが動作していません',
    'discovery.2' : '要求が正しくありません',
    'discovery.3' : 'ネットワークを使用できませんでした',
    'discovery.4' : 'この MAC アドレスのカメラが応答しませんでした',
    'discovery.5' : 'カメラが時間内に応答しませんでした',
    'discovery.6' : 'カメラがパスワードを拒否しました',
    'discovery.7' : 'カメラがこのアドレス設定を拒否しました',
    'discovery.8' : 'カメラが変更を保存できませんでした',
    'discovery.9' : 'カメラの応答を解釈できませんでした',
    'discovery.10' : 'カメラが正規の機器であることを証明できませんでした',
    'discovery.code' : '{reason} (エラーコード {code})',
    'discovery.other' : 'エラーコード {code}',

    // ONVIF cameras
    'camera.channel.native' : '独自プロトコル、暗号化あり',
    'camera.channel.onvifHttps' : 'ONVIF (HTTPS)、暗号化あり',
    'camera.channel.onvifHttp' : 'ONVIF (HTTP)、暗号化なし',
    'camera.onvifSharesAddress' :
        'この一覧に同じアドレスのカメラがほかにもあります。ONVIF はアドレスでしかカメラに届きません。',
    'search.onvifSharesAddress' :
        '{camera}は ONVIF を使い、一覧のほかのカメラと同じアドレスです。ONVIF はアドレスでしかカメラに届かないため、ウィザードは 2 台を見分けられず、推測もしません。もう一方のカメラを外してから再検索し、先にこのカメラをセットアップしてください。',
    'login.plainWarning' :
        'このカメラは暗号化のない通常の HTTP でしか設定を受け付けません。このネットワークを盗聴できる人なら誰でも、カメラに渡す新しいパスワードと Wi-Fi キーを読み取れます。',
    'login.plainConsent' : '新しいパスワードと Wi-Fi キーを暗号化せずにこのカメラへ送る',
    'login.consentNeeded' :
        '暗号化せずに送るにはチェックを入れてください。または戻ってほかのカメラを選んでください。',
    'wifi.plainNote' : '同意に従い、キーは暗号化されずにカメラへ送られます。',
    'device.30' :
        'カメラの証明書が最初に示されたものと違うため、何も送っていません。このカメラを交換またはリセットした場合は、~/.local/state/launara/certificate-pins からその行を削除してやり直してください。そうでなければ、別の機器がカメラになりすましているおそれがあります。',
    'device.31' :
        'ウィザードがカメラの証明書ファイル (~/.local/state/launara/certificate-pins) を読み書きできないため、何も送っていません。ファイルとそのフォルダーの所有者があなたであることを確認してください。',
    'device.32' :
        'カメラは変更を受け付けたと答えましたが、読み直すと古い値のままです。変更は行われていません。',
    'device.33' : '新しいパスワードは弱すぎるとして、カメラに拒否されました。',
    'device.33rules' : '新しいパスワードは弱すぎるとして、カメラに拒否されました。条件: {rules}。',
    'device.34' :
        'カメラが秘密情報を暗号化なしで受け取ることになり、それに同意していないため、何も送っていません。',
    'rule.minLength' : {other : '{count}文字以上'},
    'rule.upperCase' : {other : '大文字{count}文字以上'},
    'rule.digits' : {other : '数字{count}文字以上'},
    'rule.special' : {other : '英字でも数字でもない文字{count}文字以上'},
    'rule.noUserName' : 'ユーザー名を含まないこと',
    'discovery.11' :
        'カメラまたは新しいアドレスがこのコンピューターのネットワークの外にあり、ONVIF はルーターを越えられません。このコンピューターのネットワーク内のアドレスを選ぶか、コンピューターをカメラのネットワークにつないでください',
    'discovery.12' :
        'カメラは新しいアドレスを受け付けましたが、そのアドレスで応答しませんでした。再起動中かもしれないので、1 分後に再検索してください',
    'discovery.13' :
        'ほかのカメラが同じアドレスを使っており、ONVIF はアドレスでしかカメラに届きません。もう一方のカメラを外してからやり直してください',
    'batch.onvifSharesAddress' :
        {other : '一覧のほかの{count}台とアドレスが同じです。ONVIF では見分けられません。'},
    'batch.column.channel' : '通信',
    'batch.channel.encrypted' : '暗号化あり',
    'batch.channel.plain' : '暗号化なし',
    'batch.plainWarning' : {
      other :
          '{count}台のカメラは暗号化なしでしか設定を受け付けません: {cameras}。このネットワークを盗聴できる人なら誰でも、送られる新しいパスワードと Wi-Fi キーを読み取れます。'
    },
    'batch.plainConsent' : '新しいパスワードと Wi-Fi キーを暗号化せずに上記のカメラへ送る',
    'batch.problem.plainNoConsent' :
        '変更なし: このカメラは暗号化なしでしか設定を受け付けず、パスワードとキーをそのように送ることに同意していません。',
    'batch.problem.passwordWhy' : 'パスワードを変更できませんでした: {reason}',
  },
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = catalog;
else
  root.LaunaraI18n.addCatalog(catalog.tag, catalog);
})(this);
