// Deutsch.
(function(root) {
'use strict';
var catalog = {
  tag : 'de',
  name : 'Deutsch',
  messages : {
    'page.title' : 'Einrichtung Kestrova LQ-5810A',
    'page.noBridge' :
        'Diese Seite ist der Einrichtungsassistent des Programms Launara und funktioniert nur darin.',
    'header.title' : 'Kamera einrichten',
    'language.label' : 'Sprache',
    'steps.label' : 'Einrichtungsschritte',
    'steps.search' : 'Suchen',
    'steps.login' : 'Passwort',
    'steps.wifi' : 'WLAN',
    'steps.address' : 'Adresse',
    'steps.apply' : 'Übernehmen',
    'steps.done' : 'Fertig',

    'common.back' : 'Zurück',
    'common.next' : 'Weiter',
    'common.optional' : '(optional)',
    'common.sentences' : '{first} {second}',

    'error.noBridge' : 'Diese Seite funktioniert nur im Programm Launara.',
    'error.failed' : 'Das Programm konnte die Anfrage nicht ausführen ({detail}).',
    'error.unexpected' : 'Unerwartete Antwort des Programms (Status {status}).',
    'error.unexpectedMessage' : 'Unerwartete Antwort des Programms (Status {status}: {message}).',
    'error.noAnswer' : 'Das Programm hat nicht geantwortet. Bitte versuchen Sie es noch einmal.',

    'camera.named' : '\u201e{label}\u201c ({ip})',
    'camera.unnamed' : 'ohne Namen ({ip})',
    'camera.noName' : '(ohne Namen)',
    'camera.detail' : 'Adresse {ip}  \u00b7  MAC {mac}',
    'camera.network' : 'Maske {mask}  \u00b7  Gateway {gateway}',
    'camera.sharesAddress' : 'Eine weitere Kamera in dieser Liste hat dieselbe Adresse.',

    'search.title' : 'Kamera suchen',
    'search.intro' :
        'Schließen Sie die Kamera an den Strom und an dasselbe Netzwerk wie diesen Computer an ' +
            'und starten Sie dann die Suche. Sie dauert etwa {duration}.',
    'search.legend' : 'Gefundene Kameras: Wählen Sie die Kamera, die Sie einrichten möchten',
    'search.emptyTitle' : 'Keine Kamera hat geantwortet.',
    'search.emptyCheck' : 'Bitte prüfen Sie, ob',
    'search.emptyPower' : 'die Kamera Strom hat (ihre LED leuchtet),',
    'search.emptyCable' : 'das Netzwerkkabel an beiden Enden eingesteckt ist,',
    'search.emptyNetwork' :
        'dieser Computer im selben Netzwerk ist wie die Kamera (am selben Switch oder Router).',
    'search.button' : 'Nach Kameras suchen',
    'search.again' : 'Erneut suchen',
    'search.searching' : 'Suche läuft\u2026 (etwa {duration})',
    'search.failed' : 'Die Suche ist fehlgeschlagen (Status {status}).',
    'search.found' : {one : '{count} Kamera gefunden.', other : '{count} Kameras gefunden.'},
    'search.chooseFirst' : 'Wählen Sie zuerst eine Kamera.',
    'search.reachedInstead' :
        'Die Anmeldung würde stattdessen die Kamera {camera} erreichen, die mit derselben Adresse weiter ' +
            'oben steht. Richten Sie zuerst diese ein (sie erhält eine neue Adresse) und suchen Sie dann erneut, ' +
            'oder richten Sie beide zusammen mit \u201eMehrere einrichten\u2026\u201c ein.',

    'login.title' : 'Anmelden und neues Passwort festlegen',
    'login.lead' :
        'Kamera {camera}. Geben Sie die aktuellen Anmeldedaten und das neue Passwort der Kamera ein.',
    'login.user' : 'Benutzername',
    'login.password' : 'Aktuelles Passwort',
    'login.newPassword' : 'Neues Passwort',
    'login.newPasswordHint' : 'Höchstens {max} Zeichen; Buchstaben außer A\u2013Z zählen als 2 oder mehr.',
    'login.newPassword2' : 'Neues Passwort wiederholen',
    'login.keep' : 'Neues Passwort beibehalten',
    'login.submit' : 'Passwort ändern',
    'login.changedBefore' : 'Das Passwort wurde geändert. Um es erneut zu ändern, geben Sie das neue als ' +
                                'aktuelles Passwort ein.',
    'login.noUser' : 'Geben Sie den Benutzernamen ein.',
    'login.working' : 'Anmeldung und Passwortänderung\u2026',
    'login.refused' : 'Die Kamera hat diesen Benutzernamen oder dieses Passwort abgelehnt.',
    'login.noAnswer' : 'Die Kamera hat unter {ip} nicht geantwortet. Vielleicht ist sie nicht mehr im ' +
                           'Netzwerk oder hat ihre Adresse geändert: Gehen Sie zurück und suchen Sie erneut.',
    'login.busy' : 'Die Kamera ist gerade mit anderen Verbindungen beschäftigt und hat die Anmeldung nicht ' +
                       'angenommen. Warten Sie einen Moment und versuchen Sie es erneut.',
    'login.tooLong' : 'Die Kamera akzeptiert höchstens {max} Byte; dieses Passwort ist länger.',
    'login.notTaken' :
        'Die Anmeldung hat funktioniert, aber die Kamera hat das neue Passwort nicht übernommen: Die Kamera hat kein Konto mit diesem Benutzernamen (auf Groß- und Kleinschreibung achten) oder hat die Änderung abgelehnt.',

    'password.empty' : 'Wählen Sie ein neues Passwort.',
    'password.tooLongChars' : 'Zu lang: {count} Zeichen, die Kamera akzeptiert höchstens {max}.',
    'password.tooLongBytes' :
        'Zu lang: {count} Byte, die Kamera akzeptiert höchstens {max} (Buchstaben außer A\u2013Z zählen als 2 oder mehr).',
    'password.mismatch' : 'Die beiden neuen Passwörter stimmen nicht überein.',

    'wifi.title' : 'WLAN auswählen',
    'wifi.lead' :
        'Netzwerke, die die Kamera {camera} empfängt. Bei einer Kamera nur am Kabel überspringen Sie diesen Schritt.',
    'wifi.legend' : 'Netzwerke',
    'wifi.refresh' : 'Liste aktualisieren',
    'wifi.skip' : 'Ohne WLAN',
    'wifi.submit' : 'Dieses Netzwerk verwenden',
    'wifi.reading' : 'Die Kamera wird nach den Netzwerken gefragt, die sie empfängt\u2026',
    'wifi.none' :
        'Die Kamera empfängt kein WLAN. Stellen Sie sie näher an den Access Point und aktualisieren Sie die Liste, oder fahren Sie ohne WLAN fort.',
    'wifi.partUnread' : 'Ein Teil der Liste konnte nicht gelesen werden.',
    'wifi.loginRefused' :
        'Die Kamera hat die Anmeldung abgelehnt. Gehen Sie zurück und geben Sie ihr Passwort erneut ein.',
    'wifi.listUnread' :
        'Die Liste der Kamera konnte nicht gelesen werden: Die Kamera hat nicht geantwortet oder ist nicht mehr unter {ip} aufgeführt. Aktualisieren Sie die Liste, oder fahren Sie ohne WLAN fort.',
    'wifi.busy' :
        'Die Kamera ist gerade mit anderen Verbindungen beschäftigt und hat die Anmeldung zum Lesen der Liste nicht angenommen. Warten Sie einen Moment und aktualisieren Sie die Liste.',
    'wifi.noName' : '(Netzwerk ohne Namen)',
    'wifi.detail' : '{security}  \u00b7  {rule}',
    'wifi.security.0' : 'Offen',
    'wifi.security.1' : 'WEP',
    'wifi.security.2' : 'WPA-PSK',
    'wifi.security.3' : 'WPA-Enterprise',
    'wifi.security.4' : 'WPA2-PSK',
    'wifi.security.other' : 'Sicherheitsmodus {mode}',
    'wifi.keyOf' : 'Schlüssel für \u201e{name}\u201c',
    'wifi.keyOfUnnamed' : 'Schlüssel für das Netzwerk ohne Namen',
    'wifi.chooseOrSkip' : 'Wählen Sie ein Netzwerk, oder fahren Sie ohne WLAN fort.',
    'wifi.checking' : 'Netzwerk und Schlüssel werden geprüft\u2026',
    'wifi.notListed' :
        'Dieses Netzwerk steht nicht mehr in der Liste der Kamera. Aktualisieren Sie die Liste.',
    'wifi.keyRefused' : 'Der Schlüssel passt nicht zu diesem Netzwerk: {rule}',

    'key.any' : 'Schlüssel beliebiger Länge oder keiner.',
    'key.upTo' : 'Schlüssel mit bis zu {max} Zeichen oder keiner.',
    'key.range' : 'Schlüssel mit {min} bis {max} Zeichen.',
    'key.tooShortChars' : {
      one : 'Der Schlüssel ist zu kurz: {count} Zeichen, mindestens {min} sind nötig.',
      other : 'Der Schlüssel ist zu kurz: {count} Zeichen, mindestens {min} sind nötig.',
    },
    'key.tooShortBytes' : {
      one : 'Der Schlüssel ist zu kurz: {count} Byte, mindestens {min} sind nötig.',
      other :
          'Der Schlüssel ist zu kurz: {count} Byte (Buchstaben außer A\u2013Z zählen als 2 oder mehr), mindestens {min} sind nötig.',
    },
    'key.tooLongChars' : 'Der Schlüssel ist zu lang: {count} Zeichen, höchstens {max} sind erlaubt.',
    'key.tooLongBytes' :
        'Der Schlüssel ist zu lang: {count} Byte (Buchstaben außer A\u2013Z zählen als 2 oder mehr), höchstens {max} sind erlaubt.',

    'address.title' : 'Adresseinstellungen',
    'address.legend' : 'Wie die Kamera {camera} ihre Adresse erhält',
    'address.dhcp' : 'Automatisch aus dem Netzwerk (DHCP)',
    'address.fixed' : 'Feste Adresse',
    'address.ip' : 'Adresse',
    'address.mask' : 'Subnetzmaske',
    'address.gateway' : 'Standardgateway',
    'address.dns1' : 'DNS-Server 1',
    'address.dns2' : 'DNS-Server 2',
    'address.dhcpNote' : 'Die Kamera bezieht Adresse, Maske, Gateway und DNS-Server aus dem Netzwerk.',
    'address.submit' : 'Einstellungen übernehmen',
    'address.notDotted' : 'Vier Zahlen von 0 bis 255 mit Punkten dazwischen, zum Beispiel 192.168.1.64.',
    'address.noIp' : 'Geben Sie die neue Adresse der Kamera ein.',
    'address.noMask' : 'Geben Sie die Subnetzmaske ein.',
    'address.badMask' :
        'Keine Subnetzmaske: Die Maske muss aus Einsen und dann Nullen bestehen, zum Beispiel 255.255.255.0.',
    'address.wholeSubnet' :
        'Diese Adresse bezeichnet das ganze Subnetz oder seine Broadcast-Adresse; wählen Sie eine andere.',
    'address.isComputer' : 'Das ist die eigene Adresse dieses Computers; die Kamera braucht eine eigene.',
    'address.isGateway' : 'Das ist die Adresse des Gateways; die Kamera braucht eine eigene.',
    'address.loopback' :
        'Adressen, die mit 127 beginnen, bleiben im jeweiligen Gerät (Loopback); wählen Sie eine ' +
            'andere.',
    'address.multicast' :
        'Adressen von 224 bis 239 sind für Multicast-Gruppen, nicht für eine einzelne Kamera; ' +
            'wählen Sie eine andere.',
    'address.reserved' : 'Adressen, die mit 0 oder ab 240 beginnen, sind reserviert; wählen Sie eine andere.',
    'address.linkLocal' :
        'Adressen, die mit 169.254 beginnen, sind Geräten vorbehalten, die keine Adresse bekommen ' +
            'haben; wählen Sie eine andere.',
    'address.gatewayOutside' :
        'Das Gateway muss im Subnetz der Kamera liegen: Prüfen Sie Adresse und Subnetzmaske.',

    'apply.title' : 'Einstellungen werden übernommen',
    'apply.address' : 'Adressänderung',
    'apply.found' : 'Kamera wiedergefunden',
    'apply.written' : 'Einstellungen in die Kamera geschrieben',
    'apply.back' : 'Zurück zur Adresse',
    'apply.backWifi' : 'Zurück zum WLAN',
    'apply.changing' :
        'Die Adresse wird geändert. Danach wird die Kamera erneut gesucht (etwa {duration})\u2026',
    'apply.writing' : 'Die Einstellungen werden in die Kamera geschrieben\u2026',
    'apply.accepted' : 'angenommen',
    'apply.refused' : 'abgelehnt',
    'apply.refusedCode' : 'abgelehnt (Fehlercode {code})',
    'apply.refusedNoCode' :
        'Die Kamera hat die Adressänderung abgelehnt. Prüfen Sie die Einstellungen, oder suchen Sie erneut, falls die Kamera nicht mehr in der Liste ist.',
    'apply.refusedWhy' :
        'Die Kamera hat die Adressänderung abgelehnt: {reason}. Prüfen Sie die ' +
            'Einstellungen, oder suchen Sie erneut, falls die Kamera nicht mehr in der Liste ist.',
    'apply.cameraGone' :
        'Die Kamera wurde nicht gefunden: Keine Kamera mit dieser MAC-Adresse hat geantwortet. Prüfen Sie Stromversorgung und Kabel, und suchen Sie dann erneut.',
    'apply.foundAt' : 'unter {ip}',
    'apply.notFound' : 'nicht in der neuen Liste',
    'apply.late' :
        'Die Antwort der Kamera ist nach {duration} noch nicht eingetroffen. Wenn ein Dialogfeld offen ist, schließen Sie es. Sonst suchen Sie erneut, um den aktuellen Stand der Kamera zu prüfen.',
    'apply.outcome.loginRefused' : 'Nach der Adressänderung hat die Kamera die Anmeldung abgelehnt; die ' +
                                       'Einstellungen wurden nicht geschrieben. Suchen Sie erneut, um zum ' +
                                       'Passwortschritt zurückzukehren.',
    'apply.outcome.notFound' :
        'Die Kamera wurde nach der Adressänderung nicht wiedergefunden; die ' +
            'Einstellungen wurden nicht geschrieben. Suchen Sie erneut, um sie unter ' +
            'ihrer neuen Adresse zu finden.',
    'apply.outcome.keyRule' :
        'Der zuvor angenommene WLAN-Schlüssel passt nicht mehr zur Regel des ' +
            'Netzwerks (die Liste der Kamera hat sich seitdem geändert). Wählen Sie das ' +
            'Netzwerk erneut.',
    'apply.outcome.writeRefused' :
        'Die Kamera hat den Einstellungsdatensatz abgelehnt. Das Programm hat den Fehlercode in einem Dialogfeld angezeigt.',

    'done.title' : 'Kamera eingerichtet',
    'done.close' : 'Schließen',
    'done.another' : 'Weitere Kamera einrichten',
    'summary.camera' : 'Kamera',
    'summary.mac' : 'MAC',
    'summary.address' : 'Adresse',
    'summary.dhcp' : 'automatisch (DHCP)',
    'summary.dhcpNow' : 'automatisch (DHCP), jetzt {ip}',
    'summary.reports' : '{ip} (die Kamera meldet jetzt {found})',
    'summary.maskGateway' : 'Maske, Gateway',
    'summary.maskGatewayValue' : '{mask}, {gateway}',
    'summary.dns' : 'DNS-Server',
    'summary.none' : 'keine',
    'summary.password' : 'Passwort',
    'summary.passwordChanged' : 'geändert (nicht angezeigt)',
    'summary.passwordUnchanged' : 'unverändert',
    'summary.wifi' : 'WLAN',
    'summary.wifiNone' : 'keines',
    'summary.wifiUnnamed' : 'das Netzwerk ohne Namen',
    'summary.wifiNotChosen' : 'für diese Kamera nicht gewählt',
    'summary.wifiJoins' :
        'Die Kamera verbindet sich mit dem angegebenen Schlüssel (nicht angezeigt) mit diesem Netzwerk.',
    'summary.wifiEarlier' :
        'Das Programm sendet das zuletzt angenommene Netzwerk \u201e{name}\u201c bei jeder ' +
            'Adressänderung mit. Diese Kamera hat es daher samt Schlüssel ebenfalls ' +
            'erhalten, sofern es in ihrer Liste steht.',
    'summary.wifiEmpty' : 'Es wurde noch kein Netzwerk angenommen; die Kamera hat ihre Adresseinstellungen ' +
                              'daher ohne WLAN-Teil erhalten.',

    'batch.batchStart' : 'Mehrere einrichten\u2026',
    'batch.cameraNamed' : '\u201e{label}\u201c ({mac})',
    'batch.cameraUnnamed' : '(ohne Namen) ({mac})',
    'batch.cameraCount' : {one : '{count} Kamera', other : '{count} Kameras'},
    'batch.chooseTitle' : 'Kameras auswählen',
    'batch.chooseLead' :
        'Jede hier gewählte Kamera erhält dieselbe Anmeldung, dasselbe neue Passwort und ' +
            'dasselbe WLAN sowie eine eigene Adresse. Kameras mit derselben Adresse werden an ' +
            'MAC-Adresse und Namen unterschieden.',
    'batch.chooseLegend' : 'Gefundene Kameras',
    'batch.chooseAll' : 'Alle Kameras',
    'batch.sharesAddress' : {
      one : 'Teilt ihre Adresse mit {count} weiteren Kamera der Liste.',
      other : 'Teilt ihre Adresse mit {count} weiteren Kameras der Liste.',
    },
    'batch.chooseNone' : 'Wählen Sie mindestens eine Kamera.',
    'batch.planTitle' : 'Ein Plan für alle',
    'batch.planLead' : {
      one : 'Für die {count} gewählte Kamera. Keine Kamera wird geändert, bevor Sie den Plan als Tabelle ' +
                'gesehen und gestartet haben.',
      other :
          'Für die {count} gewählten Kameras. Keine Kamera wird geändert, bevor Sie den Plan als Tabelle ' +
              'gesehen und gestartet haben.',
    },
    'batch.loginLegend' : 'Anmeldung, für alle Kameras gleich',
    'batch.wifiLegend' : 'WLAN',
    'batch.wifiNone' : 'Kein WLAN (nur Kabel)',
    'batch.wifiJoin' : 'Mit einem Netzwerk verbinden',
    'batch.wifiRead' : 'Netzwerke abrufen, die die Kameras empfangen',
    'batch.wifiReading' : 'Eine Kamera wird nach den Netzwerken gefragt, die sie empfängt\u2026',
    'batch.wifiReadFirst' : 'Rufen Sie zuerst die Netzwerke ab und wählen Sie dann eines.',
    'batch.wifiNoNetworks' : 'Die Kamera empfängt kein WLAN.',
    'batch.wifiLoginRefused' : 'Die Kameras haben diesen Benutzernamen oder dieses Passwort abgelehnt.',
    'batch.wifiNoList' : 'Keine gewählte Kamera hat mit ihrer Netzwerkliste geantwortet.',
    'batch.wifiChooseOne' : 'Wählen Sie eines der Netzwerke oder \u201eKein WLAN (nur Kabel)\u201c.',
    'batch.wifiEarlier' :
        'Das Programm verwendet noch das zuvor angenommene Netzwerk \u201e{name}\u201c und sendet es bei jeder Adressänderung mit; diese Kameras erhalten es also ebenfalls. Damit sie nur am Kabel bleiben, starten Sie das Programm neu.',
    'batch.addressLegend' : 'Adressen',
    'batch.modeRange' : 'Feste Adressen, ab einer Startadresse aufwärts',
    'batch.modeFile' : 'Feste Adressen aus einer CSV-Datei',
    'batch.firstAddress' : 'Startadresse',
    'batch.dhcpNote' : 'Jede Kamera bezieht Adresse, Maske, Gateway und DNS-Server aus dem Netzwerk.',
    'batch.file' : 'Adressdatei (CSV)',
    'batch.fileHint' :
        'Eine Zeile pro Kamera: MAC, Adresse und wahlweise Maske, Gateway, DNS 1, DNS 2. Ein ' +
            'leeres Feld übernimmt den Wert des Formulars; DHCP als Adresse lässt diese Kamera ' +
            'ihre Adresse aus dem Netzwerk beziehen.',
    'batch.noFile' : 'Wählen Sie die Adressdatei.',
    'batch.fileErrors' : 'Die Datei enthält Fehler; korrigieren Sie sie und wählen Sie sie erneut.',
    'batch.fileUnreadable' : 'Die Datei konnte nicht gelesen werden.',
    'batch.fileTooLarge' : 'Diese Datei ist größer als {max} – weit mehr als eine Adressdatei ' +
                               'für Tausende Kameras; wählen Sie die richtige Datei.',
    'batch.lineError' : 'Zeile {line}: {error}',
    'batch.csv.quote' : 'Ein Anführungszeichen ist nicht geschlossen.',
    'batch.csv.columns' : {
      one : '{count} Feld; 2 bis 6 werden erwartet (MAC, Adresse, Maske, Gateway, DNS 1, DNS 2).',
      other : '{count} Felder; 2 bis 6 werden erwartet (MAC, Adresse, Maske, Gateway, DNS 1, DNS 2).',
    },
    'batch.csv.mac' : '\u201e{value}\u201c ist keine MAC-Adresse.',
    'batch.csv.notListed' : 'Bei der Suche wurde keine Kamera mit der MAC {value} gefunden.',
    'batch.csv.notChosen' : 'Die Kamera mit der MAC {value} ist nicht gewählt.',
    'batch.csv.duplicateMac' : 'Die MAC {value} steht schon in Zeile {other}.',
    'batch.csv.duplicateAddress' : 'Die Adresse {value} steht schon in Zeile {other}.',
    'batch.csv.addressInUse' : 'Die Adresse {value} gehört der Kamera {camera}.',
    'batch.csv.badIp' : '\u201e{value}\u201c ist keine verwendbare Kameraadresse.',
    'batch.csv.badMask' : '\u201e{value}\u201c ist keine Subnetzmaske.',
    'batch.csv.badGateway' : 'Das Gateway \u201e{value}\u201c ist keine gültige IPv4-Adresse.',
    'batch.csv.badDns1' : 'DNS 1 \u201e{value}\u201c ist keine gültige IPv4-Adresse.',
    'batch.csv.badDns2' : 'DNS 2 \u201e{value}\u201c ist keine gültige IPv4-Adresse.',
    'batch.csv.refused' : '\u201e{value}\u201c: {reason}',
    'batch.csv.missing' : 'Die Datei hat keine Zeile für die gewählte Kamera mit der MAC {value}.',
    'batch.rangeExhausted' : {
      by : 'got',
      one : 'Ab {value} hat das Subnetz nur {got} freie Adresse für {cameras}.',
      other : 'Ab {value} hat das Subnetz nur {got} freie Adressen für {cameras}.',
    },
    'batch.review' : 'Plan anzeigen',
    'batch.reviewTitle' : 'Plan prüfen',
    'batch.reviewLeadWifi' : {
      one :
          '{count} Kamera: Anmeldung als \u201e{user}\u201c, neues Passwort (nicht angezeigt), Verbindung mit ' +
              '\u201e{network}\u201c (Schlüssel nicht angezeigt).',
      other :
          '{count} Kameras nacheinander: Anmeldung als \u201e{user}\u201c, neues Passwort (nicht angezeigt), ' +
              'Verbindung mit \u201e{network}\u201c (Schlüssel nicht angezeigt).',
    },
    'batch.reviewLeadNoWifi' : {
      one : '{count} Kamera: Anmeldung als \u201e{user}\u201c, neues Passwort (nicht angezeigt), kein WLAN.',
      other :
          '{count} Kameras nacheinander: Anmeldung als \u201e{user}\u201c, neues Passwort (nicht angezeigt), ' +
              'kein WLAN.',
    },
    'batch.reviewCaption' : 'Was jede Kamera erhält',
    'batch.sameForAll' : 'Für alle Kameras: {values}.',
    'batch.same.mask' : 'Maske {value}',
    'batch.same.gateway' : 'Gateway {value}',
    'batch.same.dns' : 'DNS {value}',
    'batch.reviewTime' :
        'Jede Kamera braucht etwa {each} für die Suche; der ganze Durchgang etwa {duration}.',
    'batch.go' : {one : '{count} Kamera einrichten', other : '{count} Kameras einrichten'},
    'batch.column.camera' : 'Kamera',
    'batch.column.mac' : 'MAC',
    'batch.column.now' : 'Aktuelle Adresse',
    'batch.column.address' : 'Neue Adresse',
    'batch.column.current' : 'Adresse',
    'batch.column.mask' : 'Maske',
    'batch.column.gateway' : 'Gateway',
    'batch.column.dns' : 'DNS',
    'batch.column.wifi' : 'WLAN',
    'batch.column.step' : 'Schritt',
    'batch.column.message' : 'Meldung',
    'batch.runTitle' : 'Die Kameras werden eingerichtet',
    'batch.doneTitle' : 'Durchgang beendet',
    'batch.stoppedTitle' : 'Durchgang angehalten',
    'batch.abortedTitle' : 'Der Durchgang hat nicht begonnen',
    'batch.runCaption' : 'Schritt jeder Kamera',
    'batch.progress' :
        {one : '{done} von {count} Kamera fertig', other : '{done} von {count} Kameras fertig'},
    'batch.progressFailed' : {
      one : '{done} von {count} Kamera fertig, {failed} fehlgeschlagen',
      other : '{done} von {count} Kameras fertig, {failed} fehlgeschlagen',
    },
    'batch.progressLeft' : '{progress}  \u00b7  noch etwa {duration}',
    'batch.stopping' : 'Anhalten nach dieser Kamera\u2026',
    'batch.summary' : '{done} eingerichtet, {failed} fehlgeschlagen.',
    'batch.summaryStopped' : '{done} eingerichtet, {failed} fehlgeschlagen, {stopped} nicht begonnen.',
    'batch.waitingLong' :
        'Die Antwort der Kamera lässt auf sich warten. Wenn ein Dialogfeld des Programms offen ist, schließen Sie es.',
    'batch.stop' : 'Nach dieser Kamera anhalten',
    'batch.save' : 'Ergebnisse speichern\u2026',
    'batch.finish' : 'Zurück zur Suche',
    'batch.step.waiting' : 'wartet',
    'batch.step.address' : 'Adresse',
    'batch.step.wifi' : 'WLAN',
    'batch.step.password' : 'Passwort',
    'batch.step.done' : 'fertig',
    'batch.step.failed' : 'fehlgeschlagen',
    'batch.step.stopped' : 'nicht begonnen',
    'batch.wifi.notReached' : 'nicht erreicht',
    'batch.wifi.joined' : 'verbunden',
    'batch.wifi.none' : 'keins',
    'batch.wifi.failed' : 'fehlgeschlagen',
    'batch.ok' : 'Eingerichtet.',
    'batch.problem.addressRefused' : 'Adressänderung abgelehnt: {reason}.',
    'batch.problem.cameraGone' :
        'Kamera nicht gefunden: Keine Kamera mit dieser MAC-Adresse hat geantwortet.',
    'batch.problem.writeLoginRefused' :
        'Nach der Adressänderung hat die Kamera die Anmeldung abgelehnt; ihre ' +
            'Einstellungen wurden nicht geschrieben.',
    'batch.problem.writeNotFound' : 'Die Kamera wurde nach der Adressänderung nicht wiedergefunden; ihre ' +
                                        'Einstellungen wurden nicht geschrieben.',
    'batch.problem.writeKeyRule' :
        'Der WLAN-Schlüssel passt nicht zur Regel des Netzwerks; die Einstellungen ' +
            'wurden nicht geschrieben.',
    'batch.problem.writeRefused' :
        'Die Kamera hat den Einstellungsdatensatz abgelehnt (das Programm hat den Fehlercode angezeigt).',
    'batch.problem.writeUnexpected' : 'Einstellungen schreiben: unerwartete Antwort ({status}: {message}).',
    'batch.problem.passwordRefused' :
        'Die Kamera hat Benutzername oder Passwort abgelehnt; das Passwort ist unverändert.',
    'batch.problem.passwordNoAnswer' :
        'Die Kamera hat unter ihrer neuen Adresse nicht geantwortet; das Passwort ist unverändert.',
    'batch.problem.passwordBusy' :
        'Die Kamera war mit anderen Verbindungen beschäftigt und hat die Anmeldung nicht ' +
            'angenommen; das Passwort ist unverändert. Versuchen Sie es mit dieser Kamera gleich noch ' +
            'einmal.',
    'batch.problem.passwordTooLong' :
        'Das neue Passwort ist länger, als die Kamera akzeptiert; das Passwort ist unverändert.',
    'batch.problem.passwordNotTaken' : 'Die Kamera hat das neue Passwort nicht übernommen (kein Konto mit ' +
                                           'diesem Benutzernamen, oder das Schreiben wurde abgelehnt).',
    'batch.problem.passwordSilent' : 'Passwortänderung: keine Antwort des Programms.',
    'batch.problem.passwordUnexpected' : 'Passwortänderung: unerwartete Antwort ({status}).',
    'batch.problem.notFoundAgain' : 'Die Kamera wurde nach der Adressänderung nicht wiedergefunden.',
    'batch.problem.addressShared' :
        'Die neue Adresse {address} ist auch die der Kamera {camera}; das Passwort ' +
            'wurde daher nicht geändert.',
    'batch.problem.noAnswer' : 'Das Programm hat nicht geantwortet.',
    'batch.problem.store' : 'Das Programm hat die Anmeldedaten nicht übernommen (Status {status}).',
    'batch.problem.wifiNotSeen' :
        'Die Kameras empfangen das Netzwerk \u201e{name}\u201c nicht mehr. Es wurde nichts geändert.',
    'batch.problem.wifiRefused' :
        'Das Programm hat Netzwerk und Schlüssel nicht angenommen (Status {status}). ' +
            'Es wurde nichts geändert.',
    'batch.problem.wifiLoginRefused' :
        'Die Kameras haben diesen Benutzernamen oder dieses Passwort abgelehnt. Es wurde nichts geändert.',
    'batch.problem.wifiNoList' :
        'Keine gewählte Kamera hat mit ihrer Netzwerkliste geantwortet. Es wurde nichts geändert.',

    'program.success' : 'erfolgreich',
    'program.ssidNotListed' : 'Das Netzwerk steht nicht in der Liste der Kamera',
    'program.keyLength' : 'Die Länge des Schlüssels passt nicht zum Netzwerk',
    'program.deviceNotFound' : 'Kamera nicht gefunden',
    'program.devicePassword' : 'falscher Benutzername oder falsches Passwort',
    'program.wifiWriteFailed' : 'Die Kamera hat die Einstellungen abgelehnt',

    'discovery.1' : 'Die Gerätesuche läuft nicht',
    'discovery.2' : 'Die Anfrage war ungültig',
    'discovery.3' : 'Das Netzwerk konnte nicht benutzt werden',
    'discovery.4' : 'Keine Kamera mit dieser MAC-Adresse hat geantwortet',
    'discovery.5' : 'Die Kamera hat nicht rechtzeitig geantwortet',
    'discovery.6' : 'Die Kamera hat das Passwort abgelehnt',
    'discovery.7' : 'Die Kamera hat diese Adresseinstellungen abgelehnt',
    'discovery.8' : 'Die Kamera konnte die Änderung nicht speichern',
    'discovery.9' : 'Die Antwort der Kamera war unverständlich',
    'discovery.10' : 'Die Kamera konnte nicht nachweisen, dass sie echt ist',
    'discovery.code' : '{reason} (Fehlercode {code})',
    'discovery.other' : 'Fehlercode {code}',

    // ONVIF cameras
    'camera.channel.native' : 'Eigenes Protokoll, verschlüsselt',
    'camera.channel.onvifHttps' : 'ONVIF über HTTPS, verschlüsselt',
    'camera.channel.onvifHttp' : 'ONVIF über HTTP, unverschlüsselt',
    'camera.onvifSharesAddress' :
        'Eine weitere Kamera in dieser Liste hat dieselbe Adresse, und ONVIF erreicht eine Kamera nur über ihre Adresse.',
    'search.onvifSharesAddress' :
        '{camera} spricht ONVIF und hat dieselbe Adresse wie eine weitere Kamera der Liste. ONVIF erreicht eine Kamera nur über ihre Adresse; der Assistent kann die beiden nicht unterscheiden und rät nicht. Trennen Sie die andere Kamera vom Netz, suchen Sie erneut und richten Sie zuerst diese ein.',
    'login.plainWarning' :
        'Diese Kamera nimmt ihre Einstellungen nur über einfaches HTTP an, ohne Verschlüsselung. Wer in diesem Netz mithören kann, könnte das neue Passwort und den WLAN-Schlüssel lesen, die Sie ihr geben.',
    'login.plainConsent' : 'Neues Passwort und WLAN-Schlüssel unverschlüsselt an diese Kamera senden',
    'login.consentNeeded' :
        'Setzen Sie das Häkchen, um sie unverschlüsselt zu senden, oder gehen Sie zurück und wählen Sie eine andere Kamera.',
    'wifi.plainNote' : 'Der Schlüssel geht unverschlüsselt an die Kamera, wie Sie zugestimmt haben.',
    'device.30' :
        'Das Zertifikat der Kamera ist nicht das, das sie beim ersten Mal gezeigt hat; deshalb wurde ihr nichts gesendet. Wenn Sie die Kamera ersetzt oder zurückgesetzt haben, löschen Sie ihre Zeile in ~/.local/state/launara/certificate-pins und versuchen Sie es erneut; sonst gibt sich vielleicht ein anderes Gerät als die Kamera aus.',
    'device.31' :
        'Der Assistent kann seine Datei mit Kamerazertifikaten (~/.local/state/launara/certificate-pins) nicht lesen oder schreiben und hat deshalb nichts gesendet. Prüfen Sie, ob die Datei und ihr Ordner Ihnen gehören.',
    'device.32' :
        'Die Kamera hat die Änderung bestätigt, aber beim Zurücklesen zeigt sie den alten Wert: Die Änderung wurde nicht vorgenommen.',
    'device.33' : 'Die Kamera hat das neue Passwort als zu schwach abgelehnt.',
    'device.33rules' : 'Die Kamera hat das neue Passwort als zu schwach abgelehnt. Sie verlangt {rules}.',
    'device.34' :
        'Die Kamera bekäme das Geheimnis unverschlüsselt, und dem haben Sie nicht zugestimmt; deshalb wurde nichts gesendet.',
    'rule.minLength' : {one : 'mindestens {count} Zeichen', other : 'mindestens {count} Zeichen'},
    'rule.upperCase' :
        {one : 'mindestens {count} Großbuchstaben', other : 'mindestens {count} Großbuchstaben'},
    'rule.digits' : {one : 'mindestens {count} Ziffer', other : 'mindestens {count} Ziffern'},
    'rule.special' : {
      one : 'mindestens {count} Zeichen, das weder Buchstabe noch Ziffer ist',
      other : 'mindestens {count} Zeichen, die weder Buchstaben noch Ziffern sind'
    },
    'rule.noUserName' : 'keinen Benutzernamen darin',
    'discovery.11' :
        'Die Kamera oder ihre neue Adresse liegt außerhalb der Netze dieses Computers, und ONVIF geht nicht über einen Router. Wählen Sie eine Adresse im Netz dieses Computers, oder verbinden Sie den Computer mit dem Netz der Kamera',
    'discovery.12' :
        'Die Kamera hat die neue Adresse bestätigt, dort aber nicht geantwortet. Vielleicht startet sie noch neu; suchen Sie in einer Minute erneut',
    'discovery.13' :
        'Eine weitere Kamera hat dieselbe Adresse, und ONVIF erreicht eine Kamera nur über ihre Adresse. Trennen Sie die andere Kamera vom Netz und versuchen Sie es erneut',
    'batch.onvifSharesAddress' : {
      one : 'Teilt ihre Adresse mit {count} weiteren Kamera der Liste; ONVIF kann sie nicht unterscheiden.',
      other : 'Teilt ihre Adresse mit {count} weiteren Kameras der Liste; ONVIF kann sie nicht unterscheiden.'
    },
    'batch.column.channel' : 'Kanal',
    'batch.channel.encrypted' : 'verschlüsselt',
    'batch.channel.plain' : 'unverschlüsselt',
    'batch.plainWarning' : {
      one :
          '{count} Kamera nimmt ihre Einstellungen nur unverschlüsselt an: {cameras}. Wer in diesem Netz mithören kann, könnte das neue Passwort und den WLAN-Schlüssel lesen, die an sie gehen.',
      other :
          '{count} Kameras nehmen ihre Einstellungen nur unverschlüsselt an: {cameras}. Wer in diesem Netz mithören kann, könnte das neue Passwort und den WLAN-Schlüssel lesen, die an sie gehen.'
    },
    'batch.plainConsent' :
        'Neues Passwort und WLAN-Schlüssel unverschlüsselt an die oben genannten Kameras senden',
    'batch.problem.plainNoConsent' :
        'Nicht geändert: Diese Kamera nimmt ihre Einstellungen nur unverschlüsselt an, und Sie haben nicht zugestimmt, Passwort und Schlüssel so zu senden.',
    'batch.problem.passwordWhy' : 'Passwortänderung fehlgeschlagen: {reason}',
  },
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = catalog;
else
  root.LaunaraI18n.addCatalog(catalog.tag, catalog);
})(this);
