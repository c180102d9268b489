<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko" sourcelanguage="en">
<context>
    <name>KOVUpdater</name>
    <message>
        <source>Checking the versions...</source>
        <translation>버전을 확인하고 있습니다...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Don&apos;t download version info file.</source>
        <translation>버전 정보 파일을 받지 못했습니다.</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>It must be updated..
If you do not update, you should normally use.
Do you want to update?</source>
        <translation>반드시 업데이트해야 합니다.
업데이트하지 않으면 정상적으로 사용할 수 없습니다.
업데이트하시겠습니까?</translation>
    </message>
    <message>
        <source>Needs to be updated.
Do you want to update?</source>
        <translation>업데이트가 필요합니다.
업데이트하시겠습니까?</translation>
    </message>
    <message>
        <source>Downloading setup file.</source>
        <translation>설치 파일을 내려받고 있습니다.</translation>
    </message>
    <message>
        <source>Verify setup file.</source>
        <translation>설치 파일을 확인하고 있습니다.</translation>
    </message>
    <message>
        <source>Application will be terminated because no update has been completed.</source>
        <translation>업데이트가 완료되지 않아 프로그램을 종료합니다.</translation>
    </message>
    <message>
        <source>Update file download failed.</source>
        <translation>업데이트 파일을 내려받지 못했습니다.</translation>
    </message>
    <message>
        <source>Update file download failed.
Download it from our website.</source>
        <translation>업데이트 파일을 내려받지 못했습니다.
홈페이지에서 내려받으십시오.</translation>
    </message>
</context>
<context>
    <name>AgreementDlg</name>
    <message>
        <source>Sorba user guide title</source>
        <translation>SorbaTalk Plus 이용 안내</translation>
    </message>
    <message>
        <source>Sorba user guide message.</source>
        <translation>1. 영업 비밀 및 사내 중요 정보는 업무와 관계없는 사람에게 공유하거나 전달할 수 없습니다.
2. 원본파일 유통(피드, 대화)으로 배포된 파일은 담당 직원의 허가 없이
   외부에서 열람하거나 다운로드할 수 없습니다.
3. 캡쳐 이미지는 허가 없이 보관, 전송, 배포할 수 없습니다.
4. 피드 그룹은 제목에 업무 목적을 밝혀야 하며, 사적인 목적
   (모임,취미 등)으로 사용할 수 없습니다.

본인은 위 내용을 숙지하였으며, &quot;SorbaTalk Plus&quot; 사용 시 이를 준수하겠습니다.</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>동의</translation>
    </message>
    <message>
        <source>Disagree</source>
        <translation>동의 안 함</translation>
    </message>
</context>
<context>
    <name>VersionDlg</name>
    <message>
        <source>Program Info</source>
        <translation>프로그램 정보</translation>
    </message>
    <message>
        <source>Open Source Licenses</source>
        <translation>오픈 소스 라이선스</translation>
    </message>
    <message>
        <source>opensource license</source>
        <translation>오픈 소스 라이선스</translation>
    </message>
</context>
<context>
    <name>LicenseDlg</name>
    <message>
        <source>Open Source License</source>
        <translation>오픈 소스 라이선스</translation>
    </message>
</context>
</TS>
